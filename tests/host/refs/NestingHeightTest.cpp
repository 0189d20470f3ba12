// The host keeps, for every target, the levels on the longest chain below it
// as links come and go (undo, redo and deletion included), and refuses a link
// that would make a chain longer than kMaxNestingLevels, wherever the chain
// grows: at the maker or anywhere above it.
#include "host/refs/Hold.h"
#include "host/refs/Reference.h"

#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hosttest::TestMaker;
using hosttest::TestTarget;

class NestingHeightTest : public hosttest::LeakCheckedTest {};

TestTarget* Level(int slots, int level = 1) {
    auto* t = new TestTarget(slots);
    t->level = level;
    return t;
}

// A chain of n levels, each holding the next in slot 0; the top is answered
// and held by owner.
TestTarget* Chain(TestMaker& owner, int n) {
    TestTarget* below = Level(1);
    for (int i = 1; i < n; ++i) {
        TestTarget* up = Level(1);
        EXPECT_EQ(up->ReplaceReference(0, below), REF_SUCCEED) << i;
        below = up;
    }
    owner.ReplaceReference(0, below);
    return below;
}

TEST_F(NestingHeightTest, HeightsFollowTheLinksBothWays) {
    TestMaker owner;
    auto* top = Level(2);
    auto* middle = Level(2);
    auto* leaf = Level(0);
    auto* side = Level(1);
    auto* sideLeaf = Level(0);
    auto* plain = Level(1, 0);  // no level of its own (a controller)
    owner.ReplaceReference(0, top);
    top->ReplaceReference(0, middle);
    middle->ReplaceReference(0, leaf);
    EXPECT_EQ(top->NestingHeight(), 3);
    EXPECT_EQ(plain->NestingHeight(), 0);

    // A deeper branch lifts everything above it; levels of nothing add nothing.
    side->ReplaceReference(0, sideLeaf);
    plain->ReplaceReference(0, side);
    theHold.Begin();
    middle->ReplaceReference(1, plain);
    theHold.Accept(L"Deeper");
    EXPECT_EQ(middle->NestingHeight(), 3);
    EXPECT_EQ(top->NestingHeight(), 4);

    // Letting go of the deepest link lowers them again, through undo and redo.
    theHold.Begin();
    middle->DeleteReference(1);
    theHold.Accept(L"Shallower");
    EXPECT_EQ(top->NestingHeight(), 3);
    theHold.Undo();
    EXPECT_EQ(top->NestingHeight(), 4);
    theHold.Undo();
    EXPECT_EQ(top->NestingHeight(), 3);
    theHold.Redo();
    EXPECT_EQ(top->NestingHeight(), 4);

    // A target deleted outright takes its height with it.
    side->DeleteMe();
    EXPECT_EQ(plain->NestingHeight(), 0);
    EXPECT_EQ(top->NestingHeight(), 3);
    theHold.Reset();
}

// A maker of many slots (counted at its greatest height, not measured
// again at each link) goes down only once its last link at that height goes.
TEST_F(NestingHeightTest, AManySlottedMakerGoesDownWithItsLastDeepestLink) {
    TestMaker owner;
    auto* wide = new TestTarget(40);
    wide->level = 1;
    owner.ReplaceReference(0, wide);
    TestTarget* shared = nullptr;  // also in slot 38: one target, two links
    for (int i = 0; i < 40; ++i) {
        TestTarget* part = Level(i % 3 == 0 ? 1 : 0);  // 2 levels or 1
        if (i % 3 == 0) part->ReplaceReference(0, Level(0));
        if (!shared && i % 3 == 0) shared = part;
        wide->ReplaceReference(i, i == 38 ? shared : part);
        if (i == 38) part->DeleteThis();
    }
    EXPECT_EQ(wide->NestingHeight(), 3);
    for (int i = 0; i < 40; i += 3) {
        wide->DeleteReference(i);
        EXPECT_EQ(wide->NestingHeight(), 3) << i;
    }
    wide->DeleteReference(38);
    EXPECT_EQ(wide->NestingHeight(), 2);
}

// The bound holds at the maker and anywhere above it, for a plain link, a
// transfer and a load's restore; a refused link changes nothing.
TEST_F(NestingHeightTest, ALinkPastTheBoundIsRefusedWhereverTheChainGrows) {
    TestMaker owner;
    TestTarget* top = Chain(owner, kMaxNestingLevels);
    EXPECT_EQ(top->NestingHeight(), kMaxNestingLevels);
    TestTarget* bottom = top;
    while (bottom->GetReference(0)) bottom = static_cast<TestTarget*>(bottom->GetReference(0));

    // At the top.
    auto* above = Level(1);
    EXPECT_EQ(above->ReplaceReference(0, top), REF_FAIL);
    EXPECT_FALSE(above->GetReference(0));
    EXPECT_EQ(top->Dependents(), std::vector<ReferenceMaker*>{&owner});
    above->DeleteThis();
    // At the bottom: the chain above it would grow.
    auto* under = Level(0);
    EXPECT_EQ(bottom->ReplaceReference(0, under), REF_FAIL);
    EXPECT_FALSE(bottom->GetReference(0));
    EXPECT_FALSE(under->HasDependents());
    // What adds no level goes anywhere.
    auto* plain = Level(0, 0);
    EXPECT_EQ(bottom->ReplaceReference(0, plain), REF_SUCCEED);
    EXPECT_EQ(top->NestingHeight(), kMaxNestingLevels);
    // Restoring slots (as a load does) keeps the bound too.
    ReferenceTarget* slots[] = {under};
    int done = -1;
    auto* holder = Level(1, 0);
    EXPECT_EQ(bottom->ReplaceReference(0, holder), REF_SUCCEED);
    EXPECT_EQ(holder->RestoreReferences(slots, 1, false, done), REF_FAIL);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(holder->GetReference(0));
    // A transfer that would deepen a chain leaves that reference where it was.
    auto* wrapper = Level(1);
    EXPECT_EQ(wrapper->ReplaceReference(0, holder), REF_SUCCEED);  // 2 levels, nothing above
    EXPECT_EQ(wrapper->TransferReferences(holder), REF_FAIL);
    EXPECT_EQ(bottom->GetReference(0), holder);
    wrapper->DeleteReference(0);
    wrapper->DeleteThis();
    // A host that does not keep the bound links anyway; the heights are still kept.
    {
        const NestingUnchecked unchecked;
        EXPECT_EQ(holder->ReplaceReference(0, under), REF_SUCCEED);
    }
    EXPECT_EQ(top->NestingHeight(), kMaxNestingLevels + 1);
    // Going down again.
    holder->DeleteReference(0);
    EXPECT_EQ(top->NestingHeight(), kMaxNestingLevels);
}

}  // namespace
