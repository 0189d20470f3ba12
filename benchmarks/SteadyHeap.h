// Including this keeps the process's heap steady, so that every size of a
// benchmark is timed on a heap in the same state. By default glibc gives
// freed memory at the top of its heap back to the system past a threshold
// that follows the largest block freed so far: what one iteration at 10^5
// components frees passes it, so the next iteration's edit faults its new
// memory in afresh, while at 10^3 and 10^4 the freed memory stays and is
// reused. The sizes would not be compared on equal terms. A long-running
// host keeps its heap the same way.
#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

[[maybe_unused]] inline const bool kSteadyHeap = [] {
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
#endif
    return true;
}();
