#include "host/refs/RemapDir.h"

#include "support/TestTargets.h"

#include <gtest/gtest.h>

namespace {

using hosttest::TestMaker;
using hosttest::TestTarget;

TestTarget* Tagged(int tag, int slots, int* gone) {
    auto* t = new TestTarget(slots, gone);
    t->tag = tag;
    return t;
}

TestTarget* Child(ReferenceTarget* t, int i) { return static_cast<TestTarget*>(t->GetReference(i)); }

// A hierarchy is copied object for object, and a target shared below is cloned once and stays shared.
TEST(CloneRefHierarchyTest, SharedTargetClonedOnce) {
    int gone = 0;
    TestMaker owner;
    TestTarget* top = Tagged(1, 2, &gone);
    TestTarget* left = Tagged(2, 1, &gone);
    TestTarget* right = Tagged(3, 2, &gone);
    TestTarget* shared = Tagged(4, 0, &gone);
    owner.ReplaceReference(0, top);
    top->ReplaceReference(0, left);
    top->ReplaceReference(1, right);
    left->ReplaceReference(0, shared);
    right->ReplaceReference(0, shared);
    right->ReplaceReference(1, shared);

    auto* copy = static_cast<TestTarget*>(CloneRefHierarchy(top));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, top);
    EXPECT_EQ(copy->tag, 1);
    TestTarget* copyLeft = Child(copy, 0);
    TestTarget* copyRight = Child(copy, 1);
    ASSERT_NE(copyLeft, nullptr);
    ASSERT_NE(copyRight, nullptr);
    EXPECT_NE(copyLeft, left);
    EXPECT_EQ(copyLeft->tag, 2);
    EXPECT_EQ(copyRight->tag, 3);

    TestTarget* copyShared = Child(copyLeft, 0);
    ASSERT_NE(copyShared, nullptr);
    EXPECT_NE(copyShared, shared);
    EXPECT_EQ(copyShared->tag, 4);
    EXPECT_EQ(Child(copyRight, 0), copyShared);
    EXPECT_EQ(Child(copyRight, 1), copyShared);
    EXPECT_EQ(copyShared->NumDependentLinks(), 3);
    EXPECT_EQ(gone, 0);

    // The original is untouched.
    EXPECT_EQ(Child(left, 0), shared);
    EXPECT_EQ(shared->NumDependentLinks(), 3);

    copy->DeleteMe();
    EXPECT_EQ(gone, 4);
    EXPECT_EQ(CloneRefHierarchy(nullptr), nullptr);
}

// A target that cannot be cloned leaves its slot empty in the copy.
TEST(CloneRefHierarchyTest, UncloneableLeavesSlotEmpty) {
    TestMaker owner;
    TestTarget* top = Tagged(1, 2, nullptr);
    TestTarget* stubborn = Tagged(2, 0, nullptr);
    stubborn->cloneable = false;
    TestTarget* fine = Tagged(3, 0, nullptr);
    owner.ReplaceReference(0, top);
    top->ReplaceReference(0, stubborn);
    top->ReplaceReference(1, fine);

    ReferenceTarget* copy = CloneRefHierarchy(top);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetReference(0), nullptr);
    ASSERT_NE(Child(copy, 1), nullptr);
    EXPECT_EQ(Child(copy, 1)->tag, 3);
    copy->DeleteMe();

    EXPECT_EQ(CloneRefHierarchy(stubborn), nullptr);
}

// A plain pointer into the hierarchy names the clone, at once or at Backpatch; one outside it stays.
TEST(RemapDirTest, PatchPointers) {
    TestMaker owner, holdsOutside;
    TestTarget* top = Tagged(1, 3, nullptr);
    TestTarget* early = Tagged(2, 0, nullptr);
    TestTarget* pointsLate = Tagged(3, 0, nullptr);
    TestTarget* late = Tagged(4, 0, nullptr);
    TestTarget* outside = Tagged(5, 0, nullptr);
    owner.ReplaceReference(0, top);
    holdsOutside.ReplaceReference(0, outside);
    // Cloned in slot order: top, early, pointsLate, late.
    top->ReplaceReference(0, early);
    top->ReplaceReference(1, pointsLate);
    top->ReplaceReference(2, late);
    early->peer = top;        // its clone exists already
    pointsLate->peer = late;  // its clone comes later
    late->peer = outside;     // never cloned

    RemapDir* remap = NewRemapDir();
    auto* copy = static_cast<TestTarget*>(remap->CloneRef(top));
    ASSERT_NE(copy, nullptr);
    TestTarget* copyLate = Child(copy, 2);
    ASSERT_NE(copyLate, nullptr);
    EXPECT_EQ(Child(copy, 0)->peer, copy);
    EXPECT_EQ(Child(copy, 1)->peer, late);  // not yet
    remap->Backpatch();
    EXPECT_EQ(Child(copy, 1)->peer, copyLate);
    EXPECT_EQ(copyLate->peer, outside);

    EXPECT_EQ(remap->CloneRef(top), copy);  // cloned once
    EXPECT_EQ(remap->FindMapping(late), copyLate);
    EXPECT_EQ(remap->CloneRef(nullptr), nullptr);
    remap->PatchPointer(nullptr, top);  // harmless
    remap->Clear();
    EXPECT_EQ(remap->FindMapping(top), nullptr);
    remap->DeleteThis();
    copy->DeleteMe();
}

}  // namespace
