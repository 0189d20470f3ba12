// The harness itself: it fails the allocation asked for, and tells a leak.
#include "oom/FailingAllocator.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

namespace fa = failing_allocator;

TEST(FailingAllocator, FailsExactlyTheChosenAllocation) {
    int* made[4];
    fa::FailAt(3);
    // The nothrow form lets the loop go on past the failure: the countdown runs 3, 2, 1, so
    // made[2] is null, and the fourth call finds it at 0 and succeeds.
    for (int*& p : made) p = static_cast<int*>(::operator new(sizeof(int), std::nothrow));
    fa::Disarm();
    EXPECT_TRUE(fa::Fired());
    EXPECT_NE(made[0], nullptr);
    EXPECT_NE(made[1], nullptr);
    EXPECT_EQ(made[2], nullptr);
    EXPECT_NE(made[3], nullptr);
    for (int* p : made) ::operator delete(p);
    bool threw = false;
    fa::FailAt(1);
    try {
        // A call of the operator itself: a new-expression may be elided.
        ::operator delete(::operator new(sizeof(int)));
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    fa::Disarm();
    EXPECT_TRUE(threw);
}

TEST(FailingAllocator, VisitsEveryAllocationOfAnOperation) {
    std::vector<int>* v = nullptr;
    long failures = 0;
    long total = fa::RunEveryFailure({
        [&] { v = new std::vector<int>(); },
        [&] {
            // Growing the vector allocates several times: if the capacity doubles from 1, it goes
            // 1, 2, 4 and so on to 128, eight allocations.
            for (int i = 0; i < 100; ++i) v->push_back(i);
        },
        [&](long, bool threw) {
            failures += threw ? 1 : 0;
            EXPECT_TRUE(threw);
        },
        [&] {
            delete v;
            v = nullptr;
        },
    });
    EXPECT_GT(total, 3);
    // The counting run does not call check, so one throw in each later round makes the two equal.
    EXPECT_EQ(failures, total);
}
