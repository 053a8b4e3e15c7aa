/*
 * Counts bytes against the ceiling with atomic operations instead of a lock.
 */
#include "engine/memory_budget.h"

namespace korvane {

bool MemoryBudget::take(std::size_t bytes)
{
    std::size_t used = used_.load(std::memory_order_relaxed);
    do {
        // Subtracting, rather than adding bytes to used, keeps a huge request from wrapping past
        // the limit.
        if (bytes > limit_ - used)
            return false;
    } while (!used_.compare_exchange_weak(used, used + bytes, std::memory_order_relaxed));
    return true;
}

void MemoryBudget::give(std::size_t bytes)
{
    used_.fetch_sub(bytes, std::memory_order_relaxed);
}

} // namespace korvane
