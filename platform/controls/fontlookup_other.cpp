#include "controls/fontlookup.h"

// The system's own font list needs no reading ahead here.
struct FontLookup::Thread {
};

FontLookup::FontLookup() = default;

FontLookup::~FontLookup() = default;
