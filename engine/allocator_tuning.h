#pragma once

namespace korvane {

/// Lets the C allocator keep freed memory for reuse instead of handing it back to the
/// system at once: a few megabytes at the top of each heap, and large blocks, which
/// come from the heap rather than from mappings of their own. Reading a page allocates
/// and frees about that much on each reader thread, and a run's lists grow to
/// megabytes; memory handed back is faulted in again when next used. Call once at
/// start-up. Does nothing where the C library has no such settings.
void keep_freed_memory_for_reuse();

} // namespace korvane
