// TavloHeapOperators: every host object is allocated from the host's heap.
// Plain new throws std::bad_alloc when the heap is exhausted; the nothrow form
// answers null. A test can make the next allocations fail to exercise the
// paths that must survive an allocation failure.
#pragma once

#include "host/foundation/HostExport.h"

#include <cstddef>
#include <new>

class HOST_API TavloHeapOperators {
public:
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void* operator new[](std::size_t size);
    static void operator delete(void* p) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void operator delete[](void* p) noexcept;
};

namespace TavloHeap {
// Makes the next n allocations through TavloHeapOperators fail.
HOST_API void FailNextAllocations(int n);
// Number of blocks currently allocated through TavloHeapOperators.
HOST_API long LiveBlocks();
// Bytes asked for by the blocks currently allocated (without the heap's own overhead).
HOST_API long long LiveBytes();
}  // namespace TavloHeap
