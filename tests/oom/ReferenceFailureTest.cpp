// Deleting a target is a cleanup: it must not fail for want of memory,
// whatever allocation fails on the way.
#include "oom/FailingAllocator.h"

#include "host/refs/Hold.h"
#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace fa = failing_allocator;

using hosttest::TestMaker;
using hosttest::TestTarget;

TEST(ReferenceFailure, DeletingATargetNeverFails) {
    SCOPED_TRACE("a target of three dependents, referring to one of its own");
    int gone = 0;
    std::vector<std::unique_ptr<TestMaker>> makers;
    TestTarget* target = nullptr;
    const long allocations = fa::RunEveryFailure({
        [&] {
            theHold.Reset();
            gone = 0;
            target = new TestTarget(1, &gone);
            target->ReplaceReference(0, new TestTarget(0, &gone));
            for (int i = 0; i < 3; ++i) {
                makers.push_back(std::make_unique<TestMaker>(1));
                makers.back()->received.reserve(4);  // telling them allocates nothing
                makers.back()->ReplaceReference(0, target);
            }
        },
        [&] { target->DeleteMe(); },
        [&](long k, bool threw) {
            SCOPED_TRACE(k);
            EXPECT_FALSE(threw);
            EXPECT_EQ(gone, 2);
            for (const auto& m : makers) EXPECT_EQ(m->GetReference(0), nullptr);
            EXPECT_FALSE(theHold.IsSuspended());
        },
        [&] {
            std::vector<std::unique_ptr<TestMaker>>().swap(makers);  // its room too
            theHold.Reset();
        },
    });
    // Outside a hold it allocates nothing at all, so nothing can fail it.
    EXPECT_EQ(allocations, 0);
}
