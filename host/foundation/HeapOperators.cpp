#include "host/foundation/HeapOperators.h"

namespace {
int failCountdown = 0;
long liveBlocks = 0;

void* Allocate(std::size_t size) noexcept {
    if (failCountdown > 0) {
        --failCountdown;
        return nullptr;
    }
    // Through the global heap, so that whatever accounts for the process's
    // allocations sees the host's as well.
    void* p = ::operator new(size ? size : 1, std::nothrow);
    if (p) ++liveBlocks;
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    --liveBlocks;
    ::operator delete(p);
}
}  // namespace

void* TavloHeapOperators::operator new(std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void* TavloHeapOperators::operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void* TavloHeapOperators::operator new[](std::size_t size) {
    void* p = Allocate(size);
    if (!p) throw std::bad_alloc();
    return p;
}

void TavloHeapOperators::operator delete(void* p) noexcept { Free(p); }
void TavloHeapOperators::operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void TavloHeapOperators::operator delete[](void* p) noexcept { Free(p); }

namespace TavloHeap {
void FailNextAllocations(int n) { failCountdown = n > 0 ? n : 0; }
long LiveBlocks() { return liveBlocks; }
}  // namespace TavloHeap
