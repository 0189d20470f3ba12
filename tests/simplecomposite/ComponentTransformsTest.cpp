#include "host/foundation/AngAxis.h"
#include "host/foundation/Quat.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/viewport/SubObjAxisCollector.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using scenetest::EditableComposite;
using scenetest::SameTM;
using scenetest::Solid;

constexpr float kQuarter = 1.57079632679f;

class ComponentTransformsTest : public scenetest::SceneTest {
protected:
    void TearDown() override {
        SimpleComposite::insertPtAdjustActive = false;
        SceneTest::TearDown();
    }
};

// The nested case worked by hand: component X of composite I, itself a
// selected component of composite O, whose node is turned, scaled and moved.
// X's world transform is its own, then I's inside O, then the node's.
class NestedDrag : public ComponentTransformsTest {
protected:
    void SetUp() override {
        ComponentTransformsTest::SetUp();
        nodeTM = ScaleMatrix(Point3(2, 2, 2)) * RotateZMatrix(kQuarter) * TransMatrix(Point3(10, 0, 0));
        outer = MakeComposite(&node, L"Outer", nodeTM);
        node->SetSelected(true);
        inner = new EditableComposite();
        x = AddPart(*inner, new Solid(), L"X", TransMatrix(Point3(0, 1, 0)));
        other = AddPart(*inner, new Solid(), L"Y", TransMatrix(Point3(3, 0, 0)));
        innerTM = RotateXMatrix(kQuarter) * TransMatrix(Point3(1, 2, 3));
        const int at = AddPart(*outer, inner, L"Inner", innerTM);
        outer->SelectOp(at, 1);
        inner->SelectOp(x, 1);
        inner->TransformStart(0);
    }
    Matrix3 World(int i) { return PartTM(*inner, i) * innerTM * nodeTM; }

    INode* node = nullptr;
    EditableComposite* outer = nullptr;
    EditableComposite* inner = nullptr;
    Matrix3 nodeTM, innerTM;
    int x = 0, other = 0;
};

// The drag starts in I's placement in the world: I's transform in O, then
// the node's (by hand: I's origin lands at (1, 2, 3) * nodeTM = (6, 2, 6)).
TEST_F(NestedDrag, StartTakesThePlacementThroughTheEnclosingComposite) {
    EXPECT_TRUE(SameTM(inner->ambientTM, innerTM * nodeTM));
    EXPECT_TRUE((Point3() * inner->ambientTM).Equals(Point3(6, 2, 6), 1e-4f));
}

// A move by a world offset moves X by exactly that offset in the world, and
// only X; the parent matrix of the call is not what places the drag.
TEST_F(NestedDrag, MoveGoesByTheWorldOffset) {
    const Point3 before = World(x).GetTrans();
    const Matrix3 otherBefore = World(other);
    Matrix3 ignored = TransMatrix(Point3(100, 100, 100));
    Matrix3 worldAxes;
    Point3 offset(1, -2, 0.5f);
    inner->Move(0, ignored, worldAxes, offset);
    EXPECT_TRUE((World(x).GetTrans() - before).Equals(Point3(1, -2, 0.5f), 1e-4f));
    EXPECT_TRUE(SameTM(World(other), otherBefore));

    // Given in turned axes, the offset runs along them.
    Matrix3 turned = RotateZMatrix(kQuarter);
    Point3 alongX(1, 0, 0);
    const Point3 start = World(x).GetTrans();
    inner->Move(0, ignored, turned, alongX);
    EXPECT_TRUE((World(x).GetTrans() - start).Equals(Point3(0, 1, 0), 1e-4f));
}

// A rotation turns X about the axis centre given: its origin swings round
// the centre and its axes turn with it, seen in the world.
TEST_F(NestedDrag, RotateTurnsAboutTheAxisCentre) {
    const Point3 centre(4, 4, 1);
    const Matrix3 before = World(x);
    Matrix3 ignored;
    Matrix3 axis = TransMatrix(centre);
    Quat quarter(AngAxis(Point3(0, 0, 1), kQuarter));
    inner->Rotate(0, ignored, axis, quarter);
    const Point3 p = before.GetTrans() - centre;
    const Point3 expected = centre + Point3(-p.y, p.x, p.z);  // a quarter turn about z
    EXPECT_TRUE(World(x).GetTrans().Equals(expected, 1e-4f));
    EXPECT_TRUE(SameTM(World(x), before * TransMatrix(-centre) * RotateZMatrix(kQuarter) * TransMatrix(centre)));

    // About its own origin it turns in place.
    const Point3 stays = World(x).GetTrans();
    inner->Rotate(0, ignored, axis, quarter, 1);
    EXPECT_TRUE(World(x).GetTrans().Equals(stays, 1e-4f));
}

// A scale stretches X's distance from the axis centre and X itself.
TEST_F(NestedDrag, ScaleGrowsAboutTheAxisCentre) {
    const Point3 centre(4, 4, 1);
    const Matrix3 before = World(x);
    Matrix3 ignored;
    Matrix3 axis = TransMatrix(centre);
    Point3 factors(3, 3, 3);
    inner->Scale(0, ignored, axis, factors);
    EXPECT_TRUE(World(x).GetTrans().Equals(centre + (before.GetTrans() - centre) * 3.0f, 1e-3f));
    EXPECT_NEAR(World(x).GetRow(0).Length(), before.GetRow(0).Length() * 3.0f, 1e-3f);
}

// Hidden selected components move with the visible ones; unselected ones and
// a component without a controller never do, until Adjust Geometry moves
// every component that has one.
TEST_F(ComponentTransformsTest, WhichComponentsMove) {
    EditableComposite* composite = MakeComposite();
    for (const wchar_t* name : {L"Shown", L"Hidden", L"Idle", L"Loose"}) AddPart(*composite, new Solid(), name);
    composite->selBits.Set(0);
    composite->selBits.Set(1);
    composite->selBits.Set(3);
    composite->hiddenBits.Set(1);
    composite->ReplaceReference(2 + 2 * 3, nullptr);  // Loose loses its controller
    Matrix3 parent, axes;
    Point3 offset(0, 0, 2);
    composite->Move(0, parent, axes, offset);
    EXPECT_TRUE(PartTM(*composite, 0).GetTrans().Equals(Point3(0, 0, 2)));
    EXPECT_TRUE(PartTM(*composite, 1).GetTrans().Equals(Point3(0, 0, 2)));
    EXPECT_TRUE(PartTM(*composite, 2).IsIdentity());

    SimpleComposite::insertPtAdjustActive = true;
    composite->Move(0, parent, axes, offset);
    EXPECT_TRUE(PartTM(*composite, 0).GetTrans().Equals(Point3(0, 0, 4)));
    EXPECT_TRUE(PartTM(*composite, 2).GetTrans().Equals(Point3(0, 0, 2)));

    // The base class's drag uses the parent matrix it is given and only the
    // selected components, whatever Adjust Geometry says.
    Matrix3 doubled = ScaleMatrix(Point3(2, 2, 2));
    Point3 world(0, 0, 2);
    composite->CompositeBase::Move(0, doubled, axes, world);
    EXPECT_TRUE(PartTM(*composite, 0).GetTrans().Equals(Point3(0, 0, 5)));
    EXPECT_TRUE(PartTM(*composite, 2).GetTrans().Equals(Point3(0, 0, 2)));
    Quat half(AngAxis(Point3(0, 0, 1), 2 * kQuarter));
    composite->CompositeBase::Rotate(0, doubled, axes, half, 1);
    EXPECT_TRUE(SameTM(PartTM(*composite, 0), RotateZMatrix(2 * kQuarter) * TransMatrix(Point3(0, 0, 5))));
    Point3 twice(2, 2, 2);
    composite->CompositeBase::Scale(0, doubled, axes, twice, 1);
    EXPECT_NEAR(PartTM(*composite, 0).GetRow(0).Length(), 2.0f, 1e-4f);
    EXPECT_TRUE(PartTM(*composite, 2).GetTrans().Equals(Point3(0, 0, 2)));
}

// A drag step moves exactly the components whose flags say selected, however
// the flags came to be: through SelectOp in and out of index order, written
// directly (as derived classes may), replaced whole, or put back by undo and
// redo. Each step moves by one unit, so a component's height counts the
// steps it was selected for.
TEST_F(ComponentTransformsTest, EachStepMovesTheComponentsTheFlagsSelect) {
    EditableComposite* composite = MakeComposite();
    constexpr int kParts = 70;  // across a word of flags
    for (int i = 0; i < kParts; ++i) AddPart(*composite, new Solid(), L"P");
    IComponent& parts = *composite;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    BitArray saved;
    const Step steps[] = {
        {"select in order",
         [&] {
             for (int i : {2, 5, 66}) parts.SelectOp(i, 1);
         }},
        {"select below the last", [&] { parts.SelectOp(1, 1); }},
        {"deselect the last", [&] { parts.SelectOp(66, 0); }},
        {"deselect in the middle", [&] { parts.SelectOp(2, 0); }},
        {"select again", [&] { parts.SelectOp(5, 1); }},
        {"written directly",
         [&] {
             composite->selBits.Set(69);
             composite->selBits.Clear(1);
         }},
        {"kept aside", [&] { saved = composite->selBits; }},
        {"cleared", [&] { parts.ClearSelection(); }},
        {"put back whole", [&] { composite->selBits = saved; }},
        {"selected in a hold",
         [&] {
             theHold.Begin();
             parts.SelectOp(10, 1);
             parts.SelectOp(5, 0);
             theHold.Accept(L"Select");
         }},
        {"undone", [&] { theHold.Undo(); }},
        {"redone", [&] { theHold.Redo(); }},
        {"every flag", [&] { composite->selBits.SetAll(); }},
        {"resized", [&] { composite->selBits.SetSize(40, true); }},
    };
    std::vector<int> height(kParts, 0);
    Matrix3 parent, axes;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        for (int i = 0; i < kParts; ++i)
            if (composite->IsSubObjSelected(i)) ++height[static_cast<std::size_t>(i)];
        Point3 up(0, 0, 1);
        composite->Move(0, parent, axes, up);
        for (int i = 0; i < kParts; ++i)
            ASSERT_NEAR(PartTM(*composite, i).GetTrans().z, static_cast<float>(height[static_cast<std::size_t>(i)]),
                        1e-4f)
                << i;
        // The gizmo reports the same components, in index order.
        SubObjAxisCollector gizmo;
        composite->GetSubObjectCenters(&gizmo, 0, nullptr, nullptr);
        std::vector<int> reported, selected;
        for (const auto& c : gizmo.centers) reported.push_back(c.id);
        for (int i = 0; i < kParts; ++i)
            if (composite->IsSubObjSelected(i)) selected.push_back(i);
        EXPECT_EQ(reported, selected);
    }
}

// A keyed component dragged while animating gets a key at the drag's time.
// A node added twice without consume gives two components one controller
// (the node's): a drag step moves that controller once, whichever of the
// three ways hands it out.
TEST_F(ComponentTransformsTest, ComponentsSharingAControllerMoveOnce) {
    struct Case {
        const char* what;
        bool adjustGeometry;
        bool baseClass;
    };
    for (const Case& k :
         {Case{"selected", false, false}, Case{"adjust geometry", true, false}, Case{"the base class", false, true}}) {
        SCOPED_TRACE(k.what);
        EditableComposite* composite = MakeComposite();
        INode* node = MakeNode(new Solid(), L"Shared");
        Matrix3 at;
        ASSERT_TRUE(composite->Add(0, node, at, false));
        ASSERT_TRUE(composite->Add(0, node, at, false));
        AddPart(*composite, new Solid(), L"Own");
        ASSERT_EQ(composite->GetReference(1, 0), composite->GetReference(1, 1));
        for (int i : {0, 1, 2}) composite->SelectOp(i, 1);
        SimpleComposite::insertPtAdjustActive = k.adjustGeometry;
        Matrix3 parent, axes;
        Point3 offset(0, 0, 2);
        if (k.baseClass)
            composite->CompositeBase::Move(0, parent, axes, offset);
        else
            composite->Move(0, parent, axes, offset);
        SimpleComposite::insertPtAdjustActive = false;
        for (int i : {0, 1, 2}) EXPECT_TRUE(PartTM(*composite, i).GetTrans().Equals(Point3(0, 0, 2))) << i;
        EXPECT_TRUE(node->GetNodeTM(0).GetTrans().Equals(Point3(0, 0, 2)));
    }
}

TEST_F(ComponentTransformsTest, AnimatedDragMakesAKey) {
    EditableComposite* composite = MakeComposite();
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, Matrix3());
    Matrix3 value, newParent, oldParent;
    ASSERT_TRUE(
        static_cast<IComponent&>(*composite).Add(0, new Solid(), WStr(L"K"), value, newParent, oldParent, keyed));
    composite->selBits.Set(0);
    composite->TransformStart(0);
    AnimateOn();
    Matrix3 parent, axes;
    Point3 offset(5, 0, 0);
    composite->Move(40, parent, axes, offset);
    AnimateOff();
    EXPECT_EQ(keyed->NumKeys(), 2);
    EXPECT_TRUE(PartTM(*composite, 0, 40).GetTrans().Equals(Point3(5, 0, 0)));
    EXPECT_TRUE(PartTM(*composite, 0, 0).IsIdentity());
}

// The gizmo gets one centre and one matrix per selected component with a
// controller, hidden ones included, placed by the node, with its index.
TEST_F(ComponentTransformsTest, GizmoCentresAndMatrices) {
    INode* node = nullptr;
    const Matrix3 nodeTM = RotateZMatrix(kQuarter) * TransMatrix(Point3(0, 0, 10));
    EditableComposite* composite = MakeComposite(&node, L"Block", nodeTM);
    AddPart(*composite, new Solid(), L"A", TransMatrix(Point3(1, 0, 0)));
    AddPart(*composite, new Solid(), L"B", TransMatrix(Point3(2, 0, 0)));
    AddPart(*composite, new Solid(), L"C", TransMatrix(Point3(3, 0, 0)));
    AddPart(*composite, new Solid(), L"D");
    for (int i : {1, 2, 3}) composite->selBits.Set(i);
    composite->hiddenBits.Set(2);
    composite->ReplaceReference(2 + 2 * 3, nullptr);

    SubObjAxisCollector gizmo;
    composite->GetSubObjectCenters(&gizmo, 0, node, nullptr);
    composite->GetSubObjectTMs(&gizmo, 0, node, nullptr);
    ASSERT_EQ(gizmo.centers.size(), 2u);
    ASSERT_EQ(gizmo.tms.size(), 2u);
    EXPECT_EQ(gizmo.centers[0].id, 1);
    EXPECT_EQ(gizmo.centers[1].id, 2);
    EXPECT_TRUE(gizmo.centers[0].center.Equals(Point3(0, 2, 10), 1e-4f));
    EXPECT_TRUE(SameTM(gizmo.tms[1].tm, TransMatrix(Point3(3, 0, 0)) * nodeTM));
    EXPECT_TRUE(gizmo.SelectionCenter().Equals(Point3(0, 2.5f, 10), 1e-4f));
}

}  // namespace
