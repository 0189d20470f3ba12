#include "host/foundation/HeapOperators.h"

#include <cstddef>
#include <cstring>
#include <new>

namespace {
int failCountdown = 0;
long liveBlocks = 0;
long long liveBytes = 0;

// Each block starts with its size, so that the live bytes can be counted;
// the header keeps the block aligned as the global heap aligns it.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Allocate(std::size_t size) noexcept {
    if (failCountdown > 0) {
        --failCountdown;
        return nullptr;
    }
    // Through the global heap, so that whatever accounts for the process's
    // allocations sees the host's as well; a header keeps the block's size.
    if (size > static_cast<std::size_t>(-1) - kHeader) return nullptr;
    auto* block = static_cast<unsigned char*>(::operator new(size + kHeader, std::nothrow));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    ++liveBlocks;
    liveBytes += static_cast<long long>(size);
    return block + kHeader;
}

void Free(void* p) noexcept {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    --liveBlocks;
    liveBytes -= static_cast<long long>(size);
    ::operator delete(block);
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
long long LiveBytes() { return liveBytes; }
}  // namespace TavloHeap
