#include "controls/fontlookup.h"

#include <fontconfig/fontconfig.h>

#include <thread>

// The toolkit asks fontconfig for its current configuration, which is made
// once per process; fontconfig makes that safe from any thread.
struct FontLookup::Thread {
    std::thread thread{[] { FcInit(); }};
};

FontLookup::FontLookup() : m_thread(std::make_unique<Thread>()) {}

FontLookup::~FontLookup()
{
    m_thread->thread.join();
}
