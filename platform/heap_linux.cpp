#include "heap.h"

#include <malloc.h>

void KeepHeapSteady()
{
    // glibc raises its threshold for mapping a block to the size of the
    // last mapped block freed, up to 32 MB: decoded slides then come from
    // the heap, whose holes between them never go back, and it grows in
    // steps. Held at 1 MB, every picture's pixels are mapped and unmapped.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Each thread that decodes would otherwise get a heap of its own (up to
    // eight a core), each keeping what it once held.
    mallopt(M_ARENA_MAX, 2);
}
