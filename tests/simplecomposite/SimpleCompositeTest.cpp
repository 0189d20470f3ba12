#include "host/refs/RemapDir.h"
#include "host/scene/INode.h"
#include "simplecomposite/SimpleComposite.h"
#include "support/CompositeFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class SimpleCompositeTest : public CompositeTest {
protected:
    void TearDown() override {
        if (composite) composite->DeleteThis();
        CompositeTest::TearDown();
    }
    IRefArray& Rows() { return *composite; }

    ExposedComposite* composite = new ExposedComposite();
};

// A new composite has no components, no flag storage, and the library's names.
TEST_F(SimpleCompositeTest, NewCompositeIsEmpty) {
    EXPECT_EQ(composite->NumRefCols(), 0);
    EXPECT_EQ(composite->NumRefs(), 1);
    EXPECT_EQ(composite->NumSubs(), 1);
    EXPECT_EQ(composite->selBits.GetSize(), 0);
    EXPECT_EQ(composite->hiddenBits.GetSize(), 0);

    WStr className;
    composite->GetClassName(className);
    EXPECT_EQ(className, L"SimpleComposite");
    EXPECT_EQ(WStr(composite->GetObjectName()), L"Block");
    WStr nodeName;
    composite->InitNodeName(nodeName);
    EXPECT_EQ(nodeName, L"Block");
}

// Row 1 is the controllers; any other row number names the objects.
TEST_F(SimpleCompositeTest, RowOneIsControllersEveryOtherRowObjects) {
    auto* object = new TestObject();
    auto* control = new FixedMatrix3Control();
    AddComponent(*composite, object, control);

    const IRefArray& constRows = *composite;
    EXPECT_EQ(&Rows().RefRow(7), &Rows().RefRow(0));
    EXPECT_EQ(&constRows.RefRow(7), &constRows.RefRow(0));
    EXPECT_NE(&Rows().RefRow(1), &Rows().RefRow(0));
    EXPECT_EQ(Rows().RefRow(0)[0], object);
    EXPECT_EQ(constRows.RefRow(1)[0], control);
}

// Growing adds a null slot per row and per column, and the flag arrays grow in whole steps of 64 bits.
TEST_F(SimpleCompositeTest, EnlargeGrowsRowsAndFlagsInSteps) {
    struct Case {
        int columns, bits;
    };
    const Case cases[] = {{1, 64}, {64, 64}, {65, 128}, {200, 256}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.columns);
        auto* c = new ExposedComposite();
        c->EnlargeAndInitializeArrays(k.columns);
        EXPECT_EQ(c->NumRefCols(), k.columns);
        EXPECT_EQ(c->RefRow(1).Count(), k.columns);
        EXPECT_EQ(c->RefRow(0)[k.columns - 1], nullptr);
        EXPECT_EQ(c->RefRow(1)[k.columns - 1], nullptr);
        EXPECT_EQ(c->selBits.GetSize(), k.bits);
        EXPECT_EQ(c->hiddenBits.GetSize(), k.bits);
        c->DeleteThis();
    }
}

// Neither the rows nor the flag arrays ever shrink, and growing keeps the bits already set.
TEST_F(SimpleCompositeTest, EnlargeNeverShrinksAndKeepsBits) {
    composite->hiddenBits.SetSize(128);
    composite->hiddenBits.Set(100);
    composite->selBits.SetSize(128);
    composite->selBits.Set(127);
    composite->EnlargeAndInitializeArrays(1);
    EXPECT_EQ(composite->hiddenBits.GetSize(), 128);
    EXPECT_EQ(composite->selBits.GetSize(), 128);
    EXPECT_TRUE(composite->hiddenBits[100]);
    EXPECT_TRUE(composite->selBits[127]);
    EXPECT_EQ(composite->NumRefCols(), 1);

    composite->hiddenBits.Set(3);
    composite->selBits.Set(0);
    composite->EnlargeAndInitializeArrays(130);
    EXPECT_EQ(composite->hiddenBits.GetSize(), 192);
    EXPECT_TRUE(composite->hiddenBits[3]);
    EXPECT_TRUE(composite->hiddenBits[100]);
    EXPECT_TRUE(composite->selBits[0]);
    EXPECT_TRUE(composite->selBits[127]);

    composite->EnlargeAndInitializeArrays(2);
    EXPECT_EQ(composite->NumRefCols(), 130);
    EXPECT_EQ(composite->selBits.GetSize(), 192);
}

// Names are set, read and renamed per component; reading past the last name throws.
TEST_F(SimpleCompositeTest, NamesOfComponents) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"Wheel");
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"Axle");
    EXPECT_EQ(composite->GetOpName(0), L"Wheel");
    EXPECT_EQ(composite->GetOpName(1), L"Axle");

    composite->RenameOp(1, L"Body");
    EXPECT_EQ(composite->GetOpName(1), L"Body");
    composite->SetOpName(0, L"Seat");
    EXPECT_EQ(composite->GetOpName(0), L"Seat");

    EXPECT_THROW(composite->GetOpName(2), TabOutOfRangeException);
    EXPECT_THROW(composite->GetOpName(-1), TabOutOfRangeException);
}

// A name is the table's own copy, and a null name reads back as the empty string.
TEST_F(SimpleCompositeTest, NamesAreCopiesAndNullIsEmpty) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    wchar_t buffer[] = L"Wheel";
    composite->SetOpName(0, buffer);
    buffer[0] = L'X';
    EXPECT_EQ(composite->GetOpName(0), L"Wheel");

    composite->SetOpName(1, nullptr);
    EXPECT_EQ(composite->GetOpName(1), WStr());
    EXPECT_TRUE(composite->GetOpName(1).isNull());
}

// Naming a later component first leaves the earlier ones unnamed but readable.
TEST_F(SimpleCompositeTest, NamingALaterComponentFirst) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    composite->SetOpName(1, L"Axle");
    EXPECT_EQ(composite->GetOpName(1), L"Axle");
    EXPECT_EQ(composite->GetOpName(0), WStr());
}

// Track names: a component's object track is its name, its controller track the name and " (controller)".
TEST_F(SimpleCompositeTest, TrackNamesFollowComponentNames) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"A");
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"B");
    struct Case {
        int sub;
        const wchar_t* name;
    };
    const Case cases[] = {{0, L"Rendering"}, {1, L"A"}, {2, L"A (controller)"}, {3, L"B"}, {4, L"B (controller)"}};
    for (const Case& k : cases) EXPECT_EQ(composite->SubAnimName(k.sub), WStr(k.name)) << k.sub;
}

// A column grown through the reference system alone has no name entry; its tracks show unnamed.
TEST_F(SimpleCompositeTest, UnnamedColumnHasEmptyTrackName) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(), L"A");
    composite->ReplaceReference(3, new TestObject());
    composite->ReplaceReference(4, new FixedMatrix3Control());
    ASSERT_EQ(composite->NumRefCols(), 2);
    ASSERT_EQ(composite->componentNames.Count(), 1);

    EXPECT_EQ(composite->SubAnimName(3), WStr());
    EXPECT_EQ(composite->SubAnimName(4), L" (controller)");
}

// GetOpTM composes the controller's value onto tm (controller first), narrows valid, and accepts no valid.
TEST_F(SimpleCompositeTest, OpTMComposesControllerValue) {
    const Matrix3 placement = TransMatrix(Point3(1, 2, 3));
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(placement));
    AddComponent(*composite, new TestObject(), new RampControl());

    const Matrix3 start = ScaleMatrix(Point3(2, 2, 2));
    Matrix3 tm = start;
    Interval valid = FOREVER;
    composite->GetOpTM(0, 0, tm, &valid);
    EXPECT_TRUE(tm.Equals(placement * start));
    EXPECT_TRUE(tm.GetTrans().Equals(Point3(2, 4, 6)));
    EXPECT_EQ(valid, FOREVER);

    tm = start;
    valid = Interval(0, 100);
    composite->GetOpTM(5, 1, tm, &valid);
    EXPECT_TRUE(tm.GetTrans().Equals(Point3(10, 0, 0)));
    EXPECT_EQ(valid, Interval(5, 5));

    tm = Matrix3();
    composite->GetOpTM(7, 1, tm, nullptr);
    EXPECT_TRUE(tm.GetTrans().Equals(Point3(7, 0, 0)));
}

// GetOpTM for a column past the end throws the Tab range error.
TEST_F(SimpleCompositeTest, OpTMPastTheEndThrows) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
    Matrix3 tm;
    EXPECT_THROW(composite->GetOpTM(0, 1, tm, nullptr), TabOutOfRangeException);
}

// GetOpTM on a hole (its controller dropped) leaves tm and the validity as given instead of crashing.
TEST_F(SimpleCompositeTest, OpTMOfHoleLeavesMatrix) {
    AddComponent(*composite, new TestObject(), new FixedMatrix3Control(TransMatrix(Point3(1, 0, 0))));
    composite->DeleteReference(1, 0);
    Matrix3 tm = ScaleMatrix(Point3(3, 3, 3));
    Interval valid(0, 10);
    composite->GetOpTM(0, 0, tm, &valid);
    EXPECT_EQ(tm, ScaleMatrix(Point3(3, 3, 3)));
    EXPECT_EQ(valid, Interval(0, 10));
}

// The composite answers its IComponent part and still its IRefArray part.
TEST_F(SimpleCompositeTest, AnswersComponentInterface) {
    EXPECT_EQ(composite->GetInterface(0x12A0), static_cast<IComponent*>(composite));
    EXPECT_EQ(composite->GetInterface(0x12B0), static_cast<IRefArray*>(composite));
    EXPECT_EQ(composite->GetInterface(0x1234), nullptr);
}

class CloneTest : public SimpleCompositeTest {
protected:
    void SetUp() override {
        SimpleCompositeTest::SetUp();
        auto* sharedObject = new TestObject(&tally);
        auto* sharedControl = new FixedMatrix3Control(TransMatrix(Point3(1, 0, 0)));
        AddComponent(*composite, sharedObject, sharedControl, L"A");
        AddComponent(*composite, new TestObject(&tally), sharedControl, L"B");
        AddComponent(*composite, sharedObject, new FixedMatrix3Control(TransMatrix(Point3(0, 3, 0))), L"C");
        composite->selBits.Set(0);
        composite->selBits.Set(2);
        composite->hiddenBits.Set(1);
        composite->assignedMtlID = 7;
        remap = NewRemapDir();
    }
    void TearDown() override {
        remap->DeleteThis();
        SimpleCompositeTest::TearDown();
    }
    Tally tally;
    RemapDir* remap = nullptr;
};

// A clone has the same names and flags and its own components, each shared target cloned once.
TEST_F(CloneTest, CloneCopiesComponents) {
    auto* clone = dynamic_cast<SimpleComposite*>(composite->Clone(*remap));
    ASSERT_NE(clone, nullptr);
    IRefArray& cloneRows = *clone;

    ASSERT_EQ(clone->NumRefCols(), 3);
    const wchar_t* names[] = {L"A", L"B", L"C"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clone->GetOpName(i), names[i]);
        EXPECT_EQ(clone->IsSubObjSelected(i), i != 1);
        EXPECT_EQ(clone->IsSubObjHidden(i), i == 1);
        for (int row = 0; row < 2; ++row) {
            ReferenceTarget* original = Rows().GetReference(row, i);
            ReferenceTarget* copy = cloneRows.GetReference(row, i);
            ASSERT_NE(copy, nullptr);
            EXPECT_NE(copy, original);
            EXPECT_EQ(copy, remap->FindMapping(original));
        }
        auto* control = dynamic_cast<FixedMatrix3Control*>(cloneRows.GetReference(1, i));
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Value(), static_cast<FixedMatrix3Control*>(Rows().GetReference(1, i))->Value());
    }
    EXPECT_EQ(cloneRows.GetReference(0, 0), cloneRows.GetReference(0, 2));
    EXPECT_EQ(cloneRows.GetReference(1, 0), cloneRows.GetReference(1, 1));
    EXPECT_EQ(tally.clones, 2);

    // The material id is the composite's own business: the clone starts without one.
    EXPECT_EQ(ExposedComposite::MtlIdOf(*clone), MtlID(0xFFFF));
    EXPECT_EQ(composite->assignedMtlID, MtlID(7));

    clone->DeleteThis();
    EXPECT_EQ(tally.destroyed, 2);  // the clone's objects went with it, the originals stay
    EXPECT_NE(Rows().GetReference(0, 0), nullptr);
}

// Clone answers null, and leaves the original alone, when the new object cannot be allocated.
TEST_F(CloneTest, CloneAnswersNullWhenOutOfMemory) {
    TavloHeap::FailNextAllocations(1);
    EXPECT_EQ(composite->Clone(*remap), nullptr);
    TavloHeap::FailNextAllocations(0);
    EXPECT_EQ(tally.clones, 0);
    EXPECT_EQ(composite->NumRefCols(), 3);
    EXPECT_EQ(composite->GetOpName(2), L"C");
}

// FreeCaches reaches the base object of every valid component and skips one without a controller.
TEST_F(SimpleCompositeTest, FreeCachesReachesBaseObjectsOfValidComponents) {
    Tally plain, noControl, pipelineTop, pipelineBase;
    AddComponent(*composite, new TestObject(&plain), new FixedMatrix3Control());
    AddComponent(*composite, new TestObject(&noControl), nullptr);
    auto* base = new TestObject(&pipelineBase);  // not referenced: the test owns it
    auto* top = new TestObject(&pipelineTop);
    top->SetBase(base);
    AddComponent(*composite, top, new FixedMatrix3Control());

    composite->FreeCaches();

    EXPECT_EQ(plain.freeCaches, 1);
    EXPECT_EQ(noControl.freeCaches, 0);
    EXPECT_EQ(pipelineTop.freeCaches, 0);
    EXPECT_EQ(pipelineBase.freeCaches, 1);
    composite->DeleteThis();
    composite = nullptr;
    base->DeleteThis();
}

// Destroying the composite deletes the components nothing else refers to, each once, and spares the others.
TEST_F(SimpleCompositeTest, DestructionReleasesComponents) {
    Tally alone, shared, kept;
    auto* sharedObject = new TestObject(&shared);
    auto* keptObject = new TestObject(&kept);
    {
        INode node;
        node.SetObjectRef(keptObject);
        AddComponent(*composite, new TestObject(&alone), new FixedMatrix3Control());
        AddComponent(*composite, sharedObject, new FixedMatrix3Control());
        AddComponent(*composite, sharedObject, new FixedMatrix3Control());
        AddComponent(*composite, keptObject, new FixedMatrix3Control());

        composite->DeleteThis();
        composite = nullptr;

        EXPECT_EQ(alone.destroyed, 1);
        EXPECT_EQ(shared.destroyed, 1);
        EXPECT_EQ(kept.destroyed, 0);
        const auto deps = keptObject->Dependents();
        ASSERT_EQ(deps.size(), 1u);
        EXPECT_EQ(deps[0], &node);
    }
    EXPECT_EQ(kept.destroyed, 1);  // it went with the node, its last maker
}

}  // namespace
