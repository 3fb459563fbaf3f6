#pragma once

// The program's heap kept from drifting over a night of slides: the large
// blocks a picture takes go back to the system when they are freed, and
// the threads that decode share a few heaps instead of keeping one apiece.
// Called once, first thing in main().
void KeepHeapSteady();
