#include "heap.h"

// The system's heap returns large blocks on its own.
void KeepHeapSteady() {}
