#pragma once

#include <memory>

// Reads the system's font configuration on a thread of its own, started
// before the toolkit's application object exists: a program that shows text
// at once then finds it read instead of reading it on the window's thread
// (on Linux, fontconfig's configuration and font caches: about a tenth of the
// builder's start). It is done, or waited for, when this ends.
class FontLookup
{
public:
    FontLookup();
    ~FontLookup();
    FontLookup(const FontLookup&) = delete;
    FontLookup& operator=(const FontLookup&) = delete;

private:
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};
