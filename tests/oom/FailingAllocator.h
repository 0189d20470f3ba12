// Fails exactly one chosen allocation of the program, to prove that every
// operation survives running out of memory. This test program replaces the
// global allocation operators: on Linux that reaches every allocation of the
// libraries and of the standard library. (On Windows a program's operators do
// not reach the DLLs, so this program is built on Linux only.)
#pragma once

#include <cstddef>
#include <functional>

namespace failing_allocator {

// From now on, the k-th allocation (1 = the next one) fails: the throwing
// forms throw std::bad_alloc, the nothrow forms answer null. 0 fails none.
void FailAt(long k);
// Fails none from now on; keeps the counters.
void Disarm();
// Allocations made since the last FailAt or ResetCount.
long Count();
void ResetCount();
// Whether the planned failure has happened since the last FailAt.
bool Fired();
// Blocks currently allocated through the global operators.
long LiveBlocks();

// Counts the allocations of op when nothing fails (op runs once, on a fresh
// state that setUp makes), then, for every k up to that count, makes a fresh
// state, fails the k-th allocation of op and calls check(k, threw) with
// failures disarmed, where threw says whether op let std::bad_alloc out.
// setUp and tearDown run with failures disarmed; tearDown must free all that
// setUp made, so that LiveBlocks() after it tells a leak of op. Answers the
// number of allocations op makes when nothing fails.
struct Scenario {
    std::function<void()> setUp;
    std::function<void()> op;
    std::function<void(long k, bool threw)> check;
    std::function<void()> tearDown;
};
long RunEveryFailure(const Scenario& s);

}  // namespace failing_allocator
