/*
 * Replaces the global new and delete operators with versions over malloc and free that count
 * blocks and can make one planned allocation fail. The operators here all end in Allocate or Free,
 * which share atomic counters with the control functions. RunEveryFailure builds on these: a first
 * run of the operation counts its allocations, then one further run for each of them makes that
 * one fail. There is a single plan for the whole process, whichever thread allocates.
 */
#include "oom/FailingAllocator.h"

#include <gtest/gtest.h>

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> countdown{0};  // > 0: allocations left before the one that fails
std::atomic<long> made{0};
std::atomic<long> live{0};
std::atomic<bool> fired{false};

bool ShouldFail() noexcept {
    made.fetch_add(1, std::memory_order_relaxed);
    long left = countdown.load(std::memory_order_relaxed);
    if (left <= 0) return false;
    // The old value that fetch_sub returns decides, not left: two threads may both read 1, yet
    // only one takes the countdown from 1 to 0 and fails. After FailAt(3) the calls find 3, 2 and
    // 1, the third fails, and later ones stop at the check above.
    if (countdown.fetch_sub(1, std::memory_order_relaxed) == 1) {
        fired.store(true, std::memory_order_relaxed);
        // TC_OOM_BACKTRACE=1 prints where each planned failure happens
        // (backtrace_symbols_fd allocates nothing).
        static const bool trace = std::getenv("TC_OOM_BACKTRACE") != nullptr;
        if (trace) {
            void* frames[32];
            const int n = ::backtrace(frames, 32);
            ::write(2, "-- failing allocation:\n", 23);
            ::backtrace_symbols_fd(frames, n, 2);
        }
        return true;
    }
    return false;
}

void* Allocate(std::size_t n) noexcept {
    if (ShouldFail()) return nullptr;
    // malloc(0) may answer null, which would pass for a failure.
    void* p = std::malloc(n ? n : 1);
    if (p) live.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void Free(void* p) noexcept {
    if (!p) return;
    live.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

void* AllocateOrThrow(std::size_t n) {
    void* p = Allocate(n);
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) { return AllocateOrThrow(n); }
void* operator new[](std::size_t n) { return AllocateOrThrow(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Free(p); }
void operator delete[](void* p) noexcept { Free(p); }
void operator delete(void* p, std::size_t) noexcept { Free(p); }
void operator delete[](void* p, std::size_t) noexcept { Free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Free(p); }

namespace failing_allocator {

void FailAt(long k) {
    fired.store(false);
    made.store(0);
    countdown.store(k);
}
void Disarm() { countdown.store(0); }
long Count() { return made.load(); }
void ResetCount() { made.store(0); }
bool Fired() { return fired.load(); }
long LiveBlocks() { return live.load(); }

long RunEveryFailure(const Scenario& s) {
    Disarm();
    {
        // GoogleTest's list of traces keeps the room it grows to: grown here,
        // the traces a check adds are not taken for a leak of the operation.
        SCOPED_TRACE("1");
        SCOPED_TRACE("2");
        SCOPED_TRACE("3");
        SCOPED_TRACE("4");
    }
    long before = LiveBlocks();
    s.setUp();
    ResetCount();
    s.op();
    long total = Count();
    s.tearDown();
    EXPECT_EQ(LiveBlocks(), before) << "the operation leaks when nothing fails";

    for (long k = 1; k <= total; ++k) {
        long start = LiveBlocks();
        s.setUp();
        bool threw = false;
        // Armed only after setUp, so that k counts from the first allocation of op.
        FailAt(k);
        try {
            s.op();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        // op may have made fewer than k allocations this time; a plan left armed could then fail
        // one in check or tearDown.
        Disarm();
        s.check(k, threw);
        s.tearDown();
        EXPECT_EQ(LiveBlocks(), start) << "leak when allocation " << k << " of " << total << " fails";
        // Comes after tearDown, so that a fatal failure in check still leaves the state of this
        // round freed.
        if (::testing::Test::HasFatalFailure()) break;
    }
    return total;
}

}  // namespace failing_allocator
