#pragma once

namespace korvane {

/// Lets the C allocator keep a few megabytes of freed memory for reuse instead of
/// handing it back to the system at once. Reading a page allocates and frees about that
/// much on each reader thread; handed back, it is faulted in again for the next page.
/// Call once at start-up. Does nothing where the C library has no such setting.
void keep_freed_memory_for_reuse();

} // namespace korvane
