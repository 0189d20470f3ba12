#include "host/refs/RemapDir.h"
#include "host/scene/INode.h"
#include "refarray/RefArrayBase.h"
#include "support/CompositeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cwchar>
#include <functional>
#include <string>

namespace {

const wchar_t* const kTabMessage = L"Invalid index passed into a Tavlo SDK Tab::operator[]";

// The message of the Tab range error f throws; otherwise says what happened instead.
template <class F>
std::wstring RangeErrorMessage(F f) {
    try {
        f();
    } catch (const OutOfRangeException& e) {
        if (!dynamic_cast<const TabOutOfRangeException*>(&e)) return L"(another range error)";
        return e.GetMessage();
    }
    return L"(no throw)";
}

bool IsDependent(ReferenceTarget* target, ReferenceMaker* maker) {
    const auto deps = target->Dependents();
    return std::find(deps.begin(), deps.end(), maker) != deps.end();
}

// A reference array of three rows, to check the numbering for any row count.
class GridArray : public RefArrayBase {
public:
    ~GridArray() override { DeleteAllRefsFromMe(); }
    int NumRefRows() const override { return 3; }
    void EnlargeAndInitializeArrays(int columns) override {
        for (auto& row : rows_)
            if (row.Count() < columns) row.SetCount(columns);
    }
    const Tab<ReferenceTarget*>& RefRow(int row) const override { return rows_[row]; }
    Tab<ReferenceTarget*>& RefRow(int row) override { return rows_[row]; }

private:
    Tab<ReferenceTarget*> rows_[3];
};

class RefArrayTest : public CompositeTest {
protected:
    void TearDown() override {
        if (composite) composite->DeleteThis();
        CompositeTest::TearDown();
    }
    IRefArray& Rows() { return *composite; }

    ExposedComposite* composite = new ExposedComposite();
    Tally tally;
};

// An array without columns holds only the base's reference 0; index 1 and any column are out of range.
TEST_F(RefArrayTest, EmptyArrayHasOnlyTheBaseReference) {
    ShapeRenderParams* params = composite->MakeRenderParams();
    ASSERT_NE(params, nullptr);

    EXPECT_EQ(composite->NumRefs(), 1);
    EXPECT_EQ(composite->NumSubs(), 1);
    EXPECT_EQ(composite->NumRefCols(), 0);
    EXPECT_EQ(composite->GetReference(0), params);
    EXPECT_EQ(composite->SubAnim(0), params);

    EXPECT_EQ(RangeErrorMessage([&] { composite->GetReference(1); }), kTabMessage);
    EXPECT_EQ(RangeErrorMessage([&] { Rows().GetReference(0, 0); }), kTabMessage);
    EXPECT_EQ(RangeErrorMessage([&] { Rows().GetReference(1, 0); }), kTabMessage);
}

// A bad column throws the host's range error also when the array has columns.
TEST_F(RefArrayTest, BadColumnThrowsRangeError) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    EXPECT_EQ(RangeErrorMessage([&] { Rows().GetReference(0, 1); }), kTabMessage);
    EXPECT_EQ(RangeErrorMessage([&] { Rows().GetReference(1, -1); }), kTabMessage);
    EXPECT_EQ(RangeErrorMessage([&] { composite->GetReference(3); }), kTabMessage);
}

// Flat index 1 + 2c + r is (row r, column c), both ways, and sub-anim k is flat reference k.
TEST_F(RefArrayTest, FlatIndexMapsToRowAndColumn) {
    ReferenceTarget* placed[2][3] = {};
    for (int c = 0; c < 3; ++c) {
        auto* object = new TestObject();
        auto* control = new FixedMatrix3Control();
        placed[0][c] = object;
        placed[1][c] = control;
        AddComponent(*composite, object, control);
    }
    EXPECT_EQ(composite->NumRefs(), 7);
    EXPECT_EQ(composite->NumSubs(), 7);
    EXPECT_EQ(composite->NumRefCols(), 3);

    struct Case {
        int flat, row, column;
    };
    const Case cases[] = {{1, 0, 0}, {2, 1, 0}, {3, 0, 1}, {4, 1, 1}, {5, 0, 2}, {6, 1, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flat);
        ReferenceTarget* expected = placed[k.row][k.column];
        EXPECT_EQ(Rows().GetReference(k.row, k.column), expected);
        EXPECT_EQ(composite->GetReference(k.flat), expected);
        EXPECT_EQ(composite->SubAnim(k.flat), expected);
        EXPECT_EQ(Rows().RefRow(k.row)[k.column], expected);
    }
}

// With three rows the numbering is 1 + 3c + r, and the default track name says where a reference sits.
TEST_F(RefArrayTest, ThreeRowNumberingAndTrackNames) {
    auto* grid = new GridArray();
    struct Case {
        int flat, row, column;
        const wchar_t* name;
    };
    const Case cases[] = {{1, 0, 0, L"Row 0, Column 0"}, {2, 1, 0, L"Row 1, Column 0"}, {3, 2, 0, L"Row 2, Column 0"},
                          {4, 0, 1, L"Row 0, Column 1"}, {8, 1, 2, L"Row 1, Column 2"}, {9, 2, 2, L"Row 2, Column 2"}};
    for (const Case& k : cases) grid->ReplaceReference(k.flat, new TestObject(&tally));

    EXPECT_EQ(grid->NumRefCols(), 3);
    EXPECT_EQ(grid->NumRefs(), 10);
    EXPECT_EQ(grid->NumSubs(), 10);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.flat);
        ReferenceTarget* stored = grid->RefRow(k.row)[k.column];
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(grid->GetReference(k.flat), stored);
        EXPECT_EQ(grid->GetReference(k.row, k.column), stored);
        EXPECT_EQ(grid->SubAnimName(k.flat), WStr(k.name));
    }
    EXPECT_EQ(grid->RefRow(0)[2], nullptr);  // flat 7 was never set

    WStr nodeName;
    grid->InitNodeName(nodeName);
    EXPECT_EQ(nodeName, L"Shape");

    grid->DeleteThis();
    EXPECT_EQ(tally.destroyed, 6);
}

// SetReference(row, column) grows every row first and only stores the pointer: no host link.
TEST_F(RefArrayTest, TableSetReferenceGrowsRowsWithoutLinking) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    auto* x = new TestObject(&tally);

    Rows().SetReference(1, 4, x);

    EXPECT_EQ(Rows().RefRow(0).Count(), 5);
    EXPECT_EQ(Rows().RefRow(1).Count(), 5);
    EXPECT_EQ(Rows().GetReference(1, 4), x);
    for (int c = 2; c < 5; ++c) EXPECT_EQ(Rows().GetReference(0, c), nullptr) << c;
    for (int c = 2; c < 4; ++c) EXPECT_EQ(Rows().GetReference(1, c), nullptr) << c;
    EXPECT_FALSE(x->HasDependents());
    EXPECT_EQ(composite->LinkCount(x), 0);

    // x was never referenced, so it is still the test's to free.
    Rows().SetReference(1, 4, nullptr);
    x->DeleteThis();
    EXPECT_EQ(tally.destroyed, 1);
}

// Setting flat reference 6 on an empty composite through the host sizes both rows and flags, and links.
TEST_F(RefArrayTest, HostReplaceReferencePastTheEndGrowsAndLinks) {
    auto* x = new FixedMatrix3Control();  // flat 6 is a controller's place
    ASSERT_EQ(composite->ReplaceReference(6, x), REF_SUCCEED);

    EXPECT_EQ(composite->RefRow(0).Count(), 3);
    EXPECT_EQ(composite->RefRow(1).Count(), 3);
    EXPECT_EQ(composite->selBits.GetSize(), 64);
    EXPECT_EQ(composite->hiddenBits.GetSize(), 64);
    EXPECT_EQ(Rows().GetReference(1, 2), x);
    EXPECT_EQ(composite->NumRefs(), 7);
    for (int flat = 1; flat < 6; ++flat) EXPECT_EQ(composite->GetReference(flat), nullptr) << flat;
    EXPECT_TRUE(IsDependent(x, composite));
    EXPECT_EQ(composite->LinkCount(x), 1);
}

class ReplaceByRowColumnTest : public RefArrayTest {
protected:
    void SetUp() override {
        RefArrayTest::SetUp();
        old = new TestObject(&oldTally);
        AddComponent(*composite, old, new FixedMatrix3Control());
    }
    Tally oldTally;
    TestObject* old = nullptr;
};

// Replacing a reference with the one already there succeeds and changes nothing, not even the undo hold.
TEST_F(ReplaceByRowColumnTest, SameTargetIsANoOp) {
    for (int deleteOld : {0, 1}) {
        SCOPED_TRACE(deleteOld);
        theHold.Begin();
        EXPECT_EQ(Rows().ReplaceReference(0, 0, old, deleteOld), REF_SUCCEED);
        EXPECT_EQ(theHold.NumOpenRecords(), 0);
        theHold.Reset();
        EXPECT_EQ(oldTally.destroyed, 0);
        EXPECT_EQ(Rows().GetReference(0, 0), old);
        EXPECT_EQ(composite->LinkCount(old), 1);
        EXPECT_FALSE(old->TestAFlag(A_LOCK_TARGET));
    }
}

// With deleteOld the old target is dropped and deleted, unless another maker still refers to it.
TEST_F(ReplaceByRowColumnTest, DeleteOldDropsTheOldTarget) {
    auto* next = new TestObject(&tally);
    EXPECT_EQ(Rows().ReplaceReference(0, 0, next, 1), REF_SUCCEED);
    EXPECT_EQ(oldTally.destroyed, 1);
    EXPECT_EQ(Rows().GetReference(0, 0), next);
    EXPECT_TRUE(IsDependent(next, composite));

    // Now the old one is also held by a node: it survives, without the composite among its dependents.
    INode node;
    node.SetObjectRef(next);
    auto* third = new TestObject();
    EXPECT_EQ(Rows().ReplaceReference(0, 0, third, 1), REF_SUCCEED);
    EXPECT_EQ(tally.destroyed, 0);
    EXPECT_FALSE(IsDependent(next, composite));
    EXPECT_TRUE(IsDependent(next, &node));
    EXPECT_EQ(Rows().GetReference(0, 0), third);
}

// A null target with deleteOld just deletes the reference and its now unreferenced target.
TEST_F(ReplaceByRowColumnTest, NullTargetDeletes) {
    EXPECT_EQ(Rows().ReplaceReference(0, 0, nullptr, 1), REF_SUCCEED);
    EXPECT_EQ(oldTally.destroyed, 1);
    EXPECT_EQ(Rows().GetReference(0, 0), nullptr);
    EXPECT_EQ(composite->NumRefCols(), 1);  // the column stays, as a hole
}

// The new target survives when its only link came from the old target being deleted; the lock bit is then cleared.
TEST_F(ReplaceByRowColumnTest, NewTargetHeldOnlyByOldTargetSurvives) {
    auto* next = new TestObject(&tally);
    old->Refer(next);
    ASSERT_EQ(next->Dependents().size(), 1u);

    EXPECT_EQ(Rows().ReplaceReference(0, 0, next, 1), REF_SUCCEED);

    EXPECT_EQ(oldTally.destroyed, 1);
    EXPECT_EQ(tally.destroyed, 0);
    EXPECT_EQ(Rows().GetReference(0, 0), next);
    EXPECT_TRUE(IsDependent(next, composite));
    EXPECT_FALSE(next->TestAFlag(A_LOCK_TARGET));
}

// A target that was already locked by someone else stays locked: the call clears only the bit it set.
TEST_F(ReplaceByRowColumnTest, ForeignLockOnTargetIsKept) {
    auto* next = new TestObject(&tally);
    next->SetAFlag(A_LOCK_TARGET);
    EXPECT_EQ(Rows().ReplaceReference(0, 0, next, 1), REF_SUCCEED);
    EXPECT_TRUE(next->TestAFlag(A_LOCK_TARGET));
    EXPECT_EQ(Rows().GetReference(0, 0), next);
    next->ClearAFlag(A_LOCK_TARGET);  // so that the composite can delete it
}

// Without deleteOld the old target is handed back to the caller alive, as the host's own ReplaceReference does.
TEST_F(ReplaceByRowColumnTest, WithoutDeleteOldTheOldTargetIsHandedBack) {
    auto* next = new TestObject(&tally);
    EXPECT_EQ(Rows().ReplaceReference(0, 0, next, 0), REF_SUCCEED);
    EXPECT_EQ(oldTally.destroyed, 0);
    EXPECT_EQ(Rows().GetReference(0, 0), next);
    EXPECT_FALSE(old->HasDependents());
    old->DeleteThis();
    EXPECT_EQ(oldTally.destroyed, 1);
}

// A refused replacement changes nothing: the old target stays in place,
// alive and linked, whether or not the old one was to be deleted.
TEST_F(ReplaceByRowColumnTest, RefusedReplacementKeepsTheOldTarget) {
    // Holding the composite: the composite taking it would close a loop.
    auto* holder = new TestObject(&tally);
    holder->Refer(composite);
    for (int deleteOld : {0, 1}) {
        SCOPED_TRACE(deleteOld);
        theHold.Begin();
        EXPECT_EQ(Rows().ReplaceReference(0, 0, holder, deleteOld), REF_FAIL);
        EXPECT_EQ(theHold.NumOpenRecords(), 0);
        theHold.Reset();
        EXPECT_EQ(oldTally.destroyed, 0);
        EXPECT_EQ(Rows().GetReference(0, 0), old);
        EXPECT_EQ(composite->LinkCount(old), 1);
        EXPECT_FALSE(holder->TestAFlag(A_LOCK_TARGET));
    }
    holder->ReplaceReference(0, nullptr, 0);  // the composite stays the fixture's
    holder->DeleteThis();
}

// A target nesting too deep is refused before the old one is dropped: a
// reference array that is no composite keeps its old target too.
TEST_F(RefArrayTest, ATargetNestingTooDeepIsRefusedWithTheOldKept) {
    auto* grid = new GridArray();
    auto* old = new TestObject(&tally);
    ASSERT_EQ(grid->MakeRefByID(FOREVER, 0, 0, old), REF_SUCCEED);
    auto* deep = new TestObject(&tally);
    TestObject* at = deep;
    for (int i = 1; i < kMaxNestingLevels; ++i) {
        auto* next = new TestObject(&tally);
        at->Refer(next);
        at = next;
    }
    ASSERT_EQ(deep->NestingHeight(), kMaxNestingLevels);
    for (int deleteOld : {0, 1}) {
        SCOPED_TRACE(deleteOld);
        EXPECT_EQ(grid->ReplaceReference(0, 0, deep, deleteOld), REF_FAIL);
        EXPECT_EQ(grid->GetReference(0, 0), old);
        EXPECT_EQ(grid->LinkCount(old), 1);
    }
    EXPECT_EQ(tally.destroyed, 0);
    grid->DeleteThis();
    deep->DeleteMe();
}

// A composite's row 0 holds objects and row 1 controllers, which its walks
// take them for: a target of the other kind is refused (REF_FAIL) through
// the host's flat references and through the rows, and nothing changes.
TEST_F(ReplaceByRowColumnTest, ACompositesRowsTakeOnlyTheirKind) {
    auto* control = Rows().GetReference(1, 0);
    auto* wrongObject = new FixedMatrix3Control();
    auto* wrongControl = new TestObject(&tally);
    struct Case {
        const char* what;
        std::function<RefResult()> put;
    } cases[] = {
        {"flat, object place", [&] { return composite->ReplaceReference(1, wrongObject); }},
        {"flat, controller place", [&] { return composite->ReplaceReference(2, wrongControl); }},
        {"row replace, object", [&] { return Rows().ReplaceReference(0, 0, wrongObject, 1); }},
        {"row replace, controller", [&] { return Rows().ReplaceReference(1, 0, wrongControl, 1); }},
        {"row make, new column", [&] { return Rows().MakeRefByID(FOREVER, 0, 1, wrongObject); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.put(), REF_FAIL);
        EXPECT_EQ(Rows().GetReference(0, 0), old);
        EXPECT_EQ(Rows().GetReference(1, 0), control);
        EXPECT_EQ(composite->NumRefCols(), 1);
        EXPECT_FALSE(wrongObject->HasDependents());
        EXPECT_FALSE(wrongControl->HasDependents());
    }
    Box3 box;
    composite->GetLocalBoundBox(0, nullptr, nullptr, box);  // the walks meet only what they expect
    EXPECT_EQ(oldTally.destroyed, 0);
    wrongObject->DeleteThis();
    wrongControl->DeleteThis();
}

// A row outside the table, a negative column or one past what flat indices
// can number is an error on every row/column operation: the accessors throw
// the host's range error, the reference operations answer REF_FAIL, and
// neither reaches another row's entry or the base's own reference (which a
// negative column would map onto).
TEST_F(ReplaceByRowColumnTest, BadRowOrNegativeColumnReachesNoOtherReference) {
    ShapeRenderParams* params = composite->MakeRenderParams();
    ASSERT_NE(params, nullptr);
    auto* control = Rows().GetReference(1, 0);
    auto* x = new TestObject(&tally);
    struct Place {
        int row, column;
    };
    // The last two columns have no flat index an int can hold.
    const Place places[] = {{2, 0}, {-1, 0}, {2, 1}, {-1, 1}, {1, -1}, {0, -1}, {5, -3}, {0, INT_MAX}, {1, 1 << 30}};
    for (const Place& k : places) {
        SCOPED_TRACE(testing::Message() << "row " << k.row << ", column " << k.column);
        EXPECT_EQ(RangeErrorMessage([&] { Rows().GetReference(k.row, k.column); }), kTabMessage);
        EXPECT_EQ(RangeErrorMessage([&] { Rows().SetReference(k.row, k.column, x); }), kTabMessage);
        EXPECT_EQ(RangeErrorMessage([&] { Rows().ReplaceReference(k.row, k.column, x, 1); }), kTabMessage);
        EXPECT_EQ(Rows().MakeRefByID(FOREVER, k.row, k.column, x), REF_FAIL);
        EXPECT_EQ(Rows().DeleteReference(k.row, k.column), REF_FAIL);

        EXPECT_EQ(composite->GetReference(0), params);
        EXPECT_EQ(Rows().GetReference(0, 0), old);
        EXPECT_EQ(Rows().GetReference(1, 0), control);
        EXPECT_LE(composite->NumRefCols(), 2);
        for (int c = 1; c < composite->NumRefCols(); ++c) {
            EXPECT_EQ(Rows().GetReference(0, c), nullptr);
            EXPECT_EQ(Rows().GetReference(1, c), nullptr);
        }
        EXPECT_FALSE(x->HasDependents());
    }
    EXPECT_EQ(oldTally.destroyed, 0);
    x->DeleteThis();
}

// MakeRefByID makes a real reference whatever interval it is given.
TEST_F(RefArrayTest, MakeRefByIDIgnoresTheInterval) {
    const Interval intervals[] = {NEVER, FOREVER, Interval(10, 20)};
    int column = 0;
    for (const Interval& iv : intervals) {
        SCOPED_TRACE(column);
        auto* object = new TestObject();
        EXPECT_EQ(Rows().MakeRefByID(iv, 0, column, object), REF_SUCCEED);
        EXPECT_EQ(Rows().GetReference(0, column), object);
        EXPECT_TRUE(IsDependent(object, composite));
        ++column;
    }
}

// FindRef searches row 0 completely before row 1; an absent target leaves row and column alone.
// (A composite holds objects in one row and controllers in the other, so
// an array that takes anything anywhere shows the order.)
TEST_F(RefArrayTest, FindRefSearchesRowsFirst) {
    auto* grid = new GridArray();
    auto* x = new TestObject();
    grid->ReplaceReference(2, x);  // (1, 0)
    grid->ReplaceReference(7, x);  // (0, 2)
    int row = -1, column = -1;
    EXPECT_TRUE(grid->FindRef(x, row, column));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(column, 2);

    auto* absent = new TestObject();
    row = 42;
    column = 43;
    EXPECT_FALSE(grid->FindRef(absent, row, column));
    EXPECT_EQ(row, 42);
    EXPECT_EQ(column, 43);
    absent->DeleteThis();
    grid->DeleteThis();
}

// CloneRefs with no destination does nothing at all.
TEST_F(RefArrayTest, CloneRefsToNullDoesNothing) {
    auto* object = new TestObject(&tally);
    AddComponent(*composite, object, new FixedMatrix3Control());
    RemapDir* remap = NewRemapDir();
    Rows().CloneRefs(nullptr, *remap);
    EXPECT_EQ(remap->FindMapping(object), nullptr);
    EXPECT_EQ(tally.clones, 0);
    remap->DeleteThis();
}

// CloneRefs sizes the destination to every flat reference, base reference included, and clones a shared target once.
TEST_F(RefArrayTest, CloneRefsClonesEveryReferenceOnce) {
    composite->MakeRenderParams();
    auto* shared = new FixedMatrix3Control(TransMatrix(Point3(1, 2, 3)));
    AddComponent(*composite, new TestObject(&tally), shared);
    AddComponent(*composite, new TestObject(&tally), shared);
    composite->ReplaceReference(6, nullptr);  // a third, empty column: the destination still needs it
    ASSERT_EQ(composite->NumRefs(), 7);

    auto* to = new SimpleComposite();
    RemapDir* remap = NewRemapDir();
    Rows().CloneRefs(to, *remap);
    remap->DeleteThis();

    ASSERT_EQ(to->NumRefs(), 7);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(to->GetReference(i), nullptr);
        EXPECT_NE(to->GetReference(i), composite->GetReference(i));
    }
    EXPECT_EQ(to->GetReference(5), nullptr);
    EXPECT_EQ(to->GetReference(6), nullptr);
    EXPECT_NE(to->GetRenderParams(), nullptr);
    EXPECT_EQ(to->GetReference(2), to->GetReference(4));
    EXPECT_EQ(tally.clones, 2);
    EXPECT_TRUE(IsDependent(to->GetReference(1), to));
    to->DeleteThis();
    EXPECT_EQ(tally.destroyed, 2);  // the clones went with their composite
}

// The array is a shape, answers its IRefArray part, and maps only channel 1 to the shape's gen-UVs switch.
TEST_F(RefArrayTest, ShapeIdentityAndMapping) {
    // The array itself is a shape; the composite above it decides by its components.
    EXPECT_EQ(composite->RefArrayBase::SuperClassID(), SClass_ID(0x40));
    EXPECT_EQ(composite->GetInterface(0x12B0), static_cast<IRefArray*>(composite));

    EXPECT_EQ(composite->HasUVW(1), 0);
    composite->SetGenUVs(true);
    EXPECT_EQ(composite->HasUVW(1), 1);
    EXPECT_EQ(composite->HasUVW(2), 0);

    composite->SetGenUVW(2, 0);
    EXPECT_TRUE(composite->GetGenUVs());
    composite->SetGenUVW(1, 0);
    EXPECT_FALSE(composite->GetGenUVs());
    composite->SetGenUVW(2, 1);
    EXPECT_FALSE(composite->GetGenUVs());
    EXPECT_EQ(composite->HasUVW(1), 0);
}

}  // namespace
