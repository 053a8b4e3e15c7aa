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

} // namespace
#endif

void keep_freed_memory_for_reuse()
{
#ifdef __GLIBC__
    mallopt(M_TOP_PAD, FREED_MEMORY_KEPT);
#endif
}

} // namespace korvane
