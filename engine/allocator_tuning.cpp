#include "engine/allocator_tuning.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace korvane {

#ifdef __GLIBC__
namespace {

// Measured on drawing sets: a third fewer page faults; more keeps no more.
constexpr int FREED_MEMORY_KEPT = 4 << 20;
// The lists of a whole run (rows, sort keys) grow to megabytes. Taken from the heap
// rather than mapped afresh each time, they reuse freed memory: a quarter fewer page
// faults at 3000 pages. 32 MiB is the largest value the C library accepts.
constexpr int LARGEST_HEAP_BLOCK = 32 << 20;

} // namespace
#endif

void keep_freed_memory_for_reuse()
{
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, FREED_MEMORY_KEPT);
    mallopt(M_MMAP_THRESHOLD, LARGEST_HEAP_BLOCK);
#endif
}

} // namespace korvane
