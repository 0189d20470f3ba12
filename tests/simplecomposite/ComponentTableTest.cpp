#include "simplecomposite/ComponentTable.h"

#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

namespace {

using scenetest::EditableComposite;
using scenetest::Solid;

class ComponentTableTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        composite = MakeComposite();
        for (const wchar_t* name : {L"A", L"B"}) AddPart(*composite, new Solid(), name);
    }

    EditableComposite* composite = nullptr;
};

// The flag arrays grow in whole steps of 64 bits, keep their bits, and are
// never made smaller by a request for fewer columns.
TEST_F(ComponentTableTest, FlagsGrowInWholeStepsAndNeverShrink) {
    struct Case {
        int columns;
        int size;
    };
    const Case cases[] = {{0, 64}, {64, 64}, {65, 128}, {129, 192}, {10, 192}};
    tavlo::ComponentTable& table = composite->Table();
    composite->hiddenBits.Set(1);
    for (const Case& c : cases) {
        table.GrowFlags(c.columns);
        EXPECT_EQ(composite->selBits.GetSize(), c.size) << c.columns;
        EXPECT_EQ(composite->hiddenBits.GetSize(), c.size) << c.columns;
        EXPECT_TRUE(composite->hiddenBits[1]) << c.columns;
    }
}

// Empty trailing columns are taken off with the name entries and flag bits
// grown with them; a column from there on that holds an object or a
// controller keeps everything as it is.
TEST_F(ComponentTableTest, OnlyEmptyTrailingColumnsAreTakenOff) {
    tavlo::ComponentTable& table = composite->Table();
    const int selSize = composite->selBits.GetSize();
    const int hiddenSize = composite->hiddenBits.GetSize();
    composite->EnlargeAndInitializeArrays(70);
    composite->componentNames.SetSize(70);
    ASSERT_GT(composite->selBits.GetSize(), selSize);

    EXPECT_FALSE(table.TakeOffEmptyColumns(1, 1, selSize, hiddenSize));  // column 1 is a component
    EXPECT_EQ(composite->NumRefCols(), 70);
    EXPECT_EQ(composite->componentNames.Count(), 70);

    EXPECT_TRUE(table.TakeOffEmptyColumns(2, 2, selSize, hiddenSize));
    EXPECT_EQ(composite->NumRefCols(), 2);
    EXPECT_EQ(composite->RefRow(1).Count(), 2);
    EXPECT_EQ(composite->componentNames.Count(), 2);
    EXPECT_EQ(composite->selBits.GetSize(), selSize);
    EXPECT_EQ(composite->hiddenBits.GetSize(), hiddenSize);
    EXPECT_EQ(composite->GetOpName(1), WStr(L"B"));
}

// Flags outside the arrays, as an index from a damaged record may name,
// read clear and are not written.
TEST_F(ComponentTableTest, FlagsOutsideTheArraysAreLeftAlone) {
    tavlo::ComponentTable& table = composite->Table();
    const int size = composite->selBits.GetSize();
    for (int i : {-1, size, size + 100}) {
        EXPECT_FALSE(table.SetSelected(i, true)) << i;
        EXPECT_FALSE(table.Selected(i)) << i;
        table.ToggleHidden(&i, 1);
        EXPECT_FALSE(table.Hidden(i)) << i;
    }
    EXPECT_EQ(composite->selBits.GetSize(), size);
    EXPECT_FALSE(table.SetSelected(1, true));
    EXPECT_TRUE(table.SetSelected(1, false));
    EXPECT_FALSE(composite->IsSubObjSelected(1));
}

// A class that places its components its own way is asked by the table,
// so the library's walks see the same placement as the class's callers.
TEST_F(ComponentTableTest, PlacementGoesThroughTheOwnersTransform) {
    class Raised : public EditableComposite {
    public:
        void GetOpTM(TimeValue t, int i, Matrix3& tm, Interval* valid) const override {
            SimpleComposite::GetOpTM(t, i, tm, valid);
            tm.Translate(Point3(0, 0, 5));
        }
    };
    auto* raised = new Raised();
    MakeNode(raised, L"Raised");
    AddPart(*raised, new Solid(), L"R");
    Matrix3 tm;
    raised->Table().Place(0, 0, tm, nullptr);
    EXPECT_TRUE(scenetest::SameTM(tm, PartTM(*raised, 0)));
    EXPECT_FLOAT_EQ(tm.GetTrans().z, 5.0f);
}

}  // namespace
