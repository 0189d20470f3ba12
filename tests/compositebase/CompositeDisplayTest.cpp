// The composite in the viewport: drawing its components or its box, hit
// testing at object and component level, and its boxes.
#include "host/app/CoreInterface.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/UIColors.h"
#include "host/objects/ModContext.h"
#include "host/objects/Primitives.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/NodeMaterials.h"
#include "host/viewport/HitRecord.h"
#include "support/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const Point3 kGreen(0, 1, 0);
const Point3 kBlue(0, 0, 1);

class CompositeDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        UseTopView(vpt);
        node.SetWireColor(0x0000FF00);  // green
        c = new DisplayTestComposite();
    }
    void TearDown() override {
        c->DeleteThis();
        DisplayTest::TearDown();
    }

    GraphicsWindow* gw() { return vpt.getGW(); }
    const std::vector<DrawnLine>& Lines() { return gw()->DrawnLines(); }
    ProbeObject* AddProbe(const Matrix3& tm = Matrix3()) {
        auto* probe = new ProbeObject();
        c->AddComponent(probe, tm);
        return probe;
    }
    // A box of 2 x 2 x height standing at (x, 0, 0).
    int AddBox(float x, float height = 1.0f) {
        return c->AddComponent(CreateBoxObject(2, 2, height), TransMatrix(Point3(x, 0, 0)));
    }
    int ComponentHits(int type, int crossing, int flags, std::vector<IPoint2> p) {
        vpt.ClearSubObjHitList();
        return c->HitTest(0, &node, type, crossing, flags, p.data(), &vpt, &mc);
    }
    std::vector<int> LoggedComponents() {
        std::vector<int> out;
        HitLog& log = vpt.GetSubObjHitList();
        for (int i = 0; i < log.Count(); ++i) out.push_back(c->SubObjectIndex(log.Get(i)));
        return out;
    }

    ViewExp vpt{200, 200};
    INode node;
    ModContext mc;
    DisplayTestComposite* c = nullptr;
};

// ---- Display ------------------------------------------------------------

TEST_F(CompositeDisplayTest, DrawsEachVisibleComponentWhereItsTransformPutsIt) {
    ProbeObject* left = AddProbe(TransMatrix(Point3(-5, 0, 0)));
    ProbeObject* right = AddProbe(TransMatrix(Point3(5, 0, 0)));
    ProbeObject* hidden = AddProbe();
    c->SetHidden(2);
    node.SetTMController(new FixedMatrix3Control(TransMatrix(Point3(0, 3, 0))));

    EXPECT_EQ(c->Display(0, &node, &vpt, 0), 2);  // the sum of the components' answers
    EXPECT_EQ(hidden->displays, 0);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].worldA, Point3(-5, 3, 0));  // the component's transform, then the node's
    EXPECT_EQ(Lines()[1].worldA, Point3(5, 3, 0));
    EXPECT_EQ(Lines()[0].color, kGreen);
    EXPECT_EQ(Lines()[1].color, kGreen);
    EXPECT_EQ(left->displayFlags, 0);
    EXPECT_EQ(right->lastPlacement, TransMatrix(Point3(5, 3, 0)));
}

TEST_F(CompositeDisplayTest, AsTheDisplayAuthorityColoursComponentsBySelection) {
    ProbeObject* plain = AddProbe(TransMatrix(Point3(-5, 0, 0)));
    AddProbe(TransMatrix(Point3(5, 0, 0)));
    c->SetSelected(1);
    c->SetSubObjLevel(1);

    c->Display(0, &node, &vpt, DISP_SUBOBJECT);
    ASSERT_EQ(Lines().size(), 2u);
    EXPECT_EQ(Lines()[0].color, GetUIColor(COLOR_SELECTION));
    EXPECT_EQ(Lines()[1].color, GetUIColor(COLOR_SUBSELECTION));
    // A nested composite is told the colour is chosen and is no authority.
    EXPECT_EQ(plain->displayFlags, DISP_COLOR_CHOSEN);
    EXPECT_EQ(gw()->getColor(LINE_COLOR), kGreen);  // put back to the node's colour
}

TEST_F(CompositeDisplayTest, WithoutAuthorityEverythingIsInTheNodesColourOrTheChosenOne) {
    ProbeObject* probe = AddProbe();
    c->SetSelected(0);
    struct Case {
        const char* what;
        int level;
        BOOL endResultShown;
        int flags;
        Point3 colour;
    } cases[] = {
        {"object level", 0, 1, DISP_SUBOBJECT, kGreen},
        {"no sub-object display", 1, 1, 0, kGreen},
        {"end result not shown", 1, 0, DISP_SUBOBJECT, kGreen},
        {"colour already chosen", 1, 1, DISP_SUBOBJECT | DISP_COLOR_CHOSEN, kBlue},
    };
    for (const Case& k : cases) {
        c->SetSubObjLevel(k.level);
        GetCOREInterface()->SetEndResultShown(k.endResultShown);
        gw()->ClearDrawing();
        gw()->setColor(LINE_COLOR, kBlue);
        c->Display(0, &node, &vpt, k.flags);
        ASSERT_EQ(Lines().size(), 1u) << k.what;
        EXPECT_EQ(Lines()[0].color, k.colour) << k.what;
        EXPECT_EQ(probe->displayFlags, k.flags) << k.what;  // passed on as they came
    }

    // The node's selection colour stands for its wire colour.
    node.SetSelected(true);
    c->SetSubObjLevel(0);
    gw()->ClearDrawing();
    c->Display(0, &node, &vpt, 0);
    EXPECT_EQ(Lines()[0].color, GetUIColor(COLOR_SELECTION));
}

TEST_F(CompositeDisplayTest, ANodeWithSeveralMaterialsLendsItsFirst) {
    AddProbe();
    Material first, second;
    first.Kd = Point3(1, 0, 0);
    second.Kd = Point3(0, 0, 1);

    NodeMaterials::Table().Set(&node, {first});
    c->Display(0, &node, &vpt, 0);
    EXPECT_EQ(gw()->getMaterial(), Material());  // one material: left to the components

    NodeMaterials::Table().Set(&node, {first, second});
    c->Display(0, &node, &vpt, 0);
    EXPECT_EQ(gw()->getMaterial(), first);
    EXPECT_EQ(gw()->getMaterialIndex(), 0);
    NodeMaterials::Table().Set(&node, {});
}

TEST_F(CompositeDisplayTest, InBoxModeDrawsTheTwelveEdgesOfItsBoxInOrder) {
    ProbeObject* a = AddProbe(TransMatrix(Point3(-5, 0, 0)));
    ProbeObject* b = AddProbe(TransMatrix(Point3(5, 0, 0)));
    node.SetTMController(new FixedMatrix3Control(TransMatrix(Point3(0, 0, 2))));
    gw()->setRndLimits(GW_BOX_MODE);

    EXPECT_EQ(c->Display(0, &node, &vpt, 0), 0);
    EXPECT_EQ(a->displays + b->displays, 0);
    const Box3 box(Point3(-5, 0, 0), Point3(6, 1, 1));  // the probes' unit cubes
    const int order[12][2] = {{0, 1}, {3, 1}, {3, 2}, {0, 2}, {0, 4}, {1, 5},
                              {2, 6}, {3, 7}, {6, 7}, {6, 4}, {5, 4}, {5, 7}};
    ASSERT_EQ(Lines().size(), 12u);
    for (int i = 0; i < 12; ++i) {
        const DrawnLine& line = Lines()[static_cast<std::size_t>(i)];
        EXPECT_EQ(line.worldA, box[order[i][0]] + Point3(0, 0, 2)) << "edge " << i;
        EXPECT_EQ(line.worldB, box[order[i][1]] + Point3(0, 0, 2)) << "edge " << i;
        EXPECT_EQ(line.primitive, 0);  // one batch
        EXPECT_EQ(line.color, kGreen);
    }

    // A colour chosen by the caller stays when the composite is no authority.
    gw()->ClearDrawing();
    gw()->setColor(LINE_COLOR, kBlue);
    c->Display(0, &node, &vpt, DISP_COLOR_CHOSEN);
    EXPECT_EQ(Lines()[0].color, kBlue);
}

// ---- Object-level hit test ----------------------------------------------

TEST_F(CompositeDisplayTest, ObjectLevelHitSumsTheComponentsOrStopsAtTheFirst) {
    ProbeObject* first = AddProbe();
    ProbeObject* hidden = AddProbe();
    // Both boxes (unit cubes) reach the point, so both are asked.
    ProbeObject* second = AddProbe(TransMatrix(Point3(-0.5f, 0, 0)));
    c->SetHidden(1);
    first->hitResult = second->hitResult = 1;
    IPoint2 p{100, 100};

    EXPECT_EQ(c->HitTest(0, &node, POINT_RGN, 0, 0, &p, &vpt), 2);
    EXPECT_EQ(hidden->hitTests, 0);
    EXPECT_EQ(second->lastPlacement, TransMatrix(Point3(-0.5f, 0, 0)));

    EXPECT_EQ(c->HitTest(0, &node, POINT_RGN, 0, HIT_ABORTONHIT, &p, &vpt), 1);
    EXPECT_EQ(first->hitTests, 2);
    EXPECT_EQ(second->hitTests, 1);  // not asked the second time
    EXPECT_EQ(first->hitFlags, HIT_ABORTONHIT);

    first->hitResult = second->hitResult = 0;
    EXPECT_EQ(c->HitTest(0, &node, POINT_RGN, 0, 0, &p, &vpt), 0);
}

TEST_F(CompositeDisplayTest, TheEditedCompositesComponentsAreHitWithoutSelectionFilters) {
    ProbeObject* probe = AddProbe();
    IPoint2 p{100, 100};
    const int filters = HIT_SELONLY | HIT_UNSELONLY | HIT_ABORTONHIT;
    c->CompositeBase::HitTest(0, &node, POINT_RGN, 0, filters | DISP_EDITED_OBJECT, &p, &vpt);
    EXPECT_EQ(probe->hitFlags, HIT_ABORTONHIT);
    c->CompositeBase::HitTest(0, &node, POINT_RGN, 0, filters, &p, &vpt);
    EXPECT_EQ(probe->hitFlags, filters);
}

TEST_F(CompositeDisplayTest, RealComponentsAreHitByTheirEdges) {
    AddBox(-5);
    AddBox(5);
    std::vector<IPoint2> onLeftBox = {PixelOf(vpt, Point3(-6, 0, 0))};
    std::vector<IPoint2> between = {PixelOf(vpt, Point3(0, 0, 0))};
    EXPECT_EQ(c->HitTest(0, &node, POINT_RGN, 0, 0, onLeftBox.data(), &vpt), 1);
    EXPECT_EQ(c->HitTest(0, &node, POINT_RGN, 0, 0, between.data(), &vpt), 0);
    std::vector<IPoint2> rightHalf = {{100, 0}, {199, 199}};
    EXPECT_EQ(c->HitTest(0, &node, RECT_RGN, 0, 0, rightHalf.data(), &vpt), 1);  // the right box only
}

// ---- Box-mode hit test --------------------------------------------------

class BoxModeHitTest : public CompositeDisplayTest {
protected:
    void SetUp() override {
        CompositeDisplayTest::SetUp();
        // Boxes of height 10 at x = -5 and 5: the composite's box runs from
        // (-6, -1, 0) to (6, 1, 10). The view leans height to the lower
        // right (3 pixels a unit), so the edge (3, 7) runs on the outline,
        // from pixel (160, 90) to (190, 120).
        AddBox(-5, 10);
        AddBox(5, 10);
        gw()->setView(Matrix3(Point3(1, 0, 0), Point3(0, 1, 0), Point3(0.3f, -0.3f, 1), Point3(0, 0, -100)));
        gw()->setRndLimits(GW_BOX_MODE | GW_ILLUM);
    }
    int Hit(int type, int crossing, std::vector<IPoint2> p, int flags = 0) {
        return c->HitTest(0, &node, type, crossing, flags, p.data(), &vpt);
    }
};

TEST_F(BoxModeHitTest, WindowNeedsTheBoxInsideCrossingAnyPartOfIt) {
    EXPECT_EQ(Hit(POINT_RGN, 0, {{40, 100}}), 1);   // on the left edge of the bottom face
    EXPECT_EQ(Hit(POINT_RGN, 0, {{100, 100}}), 0);  // inside the face, on no edge
    EXPECT_EQ(Hit(POINT_RGN, 0, {{40, 100}}, HIT_ABORTONHIT), 1);
    EXPECT_EQ(Hit(RECT_RGN, 0, {{30, 80}, {195, 145}}), 1);
    EXPECT_EQ(Hit(RECT_RGN, 0, {{30, 80}, {120, 145}}), 0);
    EXPECT_EQ(Hit(RECT_RGN, 1, {{30, 80}, {120, 145}}), 1);
    EXPECT_EQ(Hit(RECT_RGN, 1, {{0, 0}, {20, 20}}), 0);
    // The rendering limits are given back as they were.
    EXPECT_EQ(gw()->getRndLimits(), GW_BOX_MODE | GW_ILLUM);
    EXPECT_TRUE(Lines().empty());
}

TEST_F(BoxModeHitTest, AWindowTestsTheFacesAndThreeSidesButNotTheLastSide) {
    // A fence with a notch that cuts only the edge (3, 7), in its middle:
    // the corners are inside, so the box counts as inside.
    EXPECT_EQ(Hit(FENCE_RGN, 0, {{5, 5}, {198, 5}, {198, 80}, {172, 107}, {198, 84}, {198, 198}, {5, 198}, {-1, 0}}),
              1);
    // The same notch cutting a tested edge, (5, 4) along the bottom.
    EXPECT_EQ(Hit(FENCE_RGN, 0, {{5, 5}, {198, 5}, {198, 198}, {132, 198}, {130, 137}, {128, 198}, {5, 198}, {-1, 0}}),
              0);
}

// ---- Component-level hit test -------------------------------------------

TEST_F(CompositeDisplayTest, ComponentLevelLogsOneHitPerComponentWithItsIndex) {
    AddBox(-5);
    AddBox(0);
    AddBox(5);
    AddBox(0);
    c->SetHidden(3);
    c->SetSelected(1);
    const std::vector<IPoint2> everything = {{0, 0}, {199, 199}};

    EXPECT_EQ(ComponentHits(RECT_RGN, 1, 0, everything), 3);
    EXPECT_EQ(LoggedComponents(), (std::vector<int>{0, 1, 2}));
    const HitRecord* first = vpt.GetSubObjHitList().First();
    EXPECT_EQ(first->nodeRef, &node);  // the composite's own node, not the component's
    EXPECT_EQ(first->modContext, &mc);
    EXPECT_EQ(first->distance, 0u);
    EXPECT_EQ(first->hitData, nullptr);

    EXPECT_EQ(ComponentHits(RECT_RGN, 1, HIT_SELONLY, everything), 1);
    EXPECT_EQ(LoggedComponents(), (std::vector<int>{1}));
    EXPECT_EQ(ComponentHits(RECT_RGN, 1, HIT_UNSELONLY, everything), 2);
    EXPECT_EQ(LoggedComponents(), (std::vector<int>{0, 2}));
    EXPECT_EQ(ComponentHits(RECT_RGN, 1, HIT_ABORTONHIT, everything), 1);
    EXPECT_EQ(LoggedComponents(), (std::vector<int>{0}));

    EXPECT_EQ(ComponentHits(POINT_RGN, 0, 0, {PixelOf(vpt, Point3(6, 0, 0))}), 1);
    EXPECT_EQ(LoggedComponents(), (std::vector<int>{2}));
    EXPECT_EQ(ComponentHits(POINT_RGN, 0, 0, {{100, 10}}), 0);
    EXPECT_EQ(vpt.GetSubObjHitList().Count(), 0);
}

TEST_F(CompositeDisplayTest, ComponentLevelFiltersByTheCompositesSelectionOnly) {
    ProbeObject* selected = AddProbe();
    ProbeObject* other = AddProbe();
    selected->hitResult = other->hitResult = 1;
    c->SetSelected(0);
    IPoint2 p{100, 100};

    // The edited composite filters its own components but tests each one
    // without the filters.
    EXPECT_EQ(c->CompositeBase::HitTest(0, &node, POINT_RGN, 0, HIT_SELONLY | DISP_EDITED_OBJECT, &p, &vpt, &mc), 1);
    EXPECT_EQ(other->hitTests, 0);
    EXPECT_EQ(selected->hitFlags, 0);
    EXPECT_EQ(c->CompositeBase::HitTest(0, &node, POINT_RGN, 0, HIT_UNSELONLY, &p, &vpt, &mc), 1);
    EXPECT_EQ(other->hitFlags, HIT_UNSELONLY);
}

// ---- Boxes ----------------------------------------------------------------

TEST_F(CompositeDisplayTest, DeformationBoxOfTheVisibleOrTheSelectedComponents) {
    AddBox(-5);
    AddBox(5);
    c->SetHidden(AddBox(0, 30));  // tall, hidden
    Matrix3 lift = TransMatrix(Point3(0, 0, 7));
    auto deform = [&](Matrix3* tm, BOOL useSel) {
        Box3 box;
        c->GetDeformBBox(0, box, tm, useSel);
        return box;
    };

    const Box3 all(Point3(-6, -1, 0), Point3(6, 1, 1));
    EXPECT_EQ(deform(nullptr, 0), all);
    EXPECT_EQ(deform(nullptr, 1), all);  // nothing selected: all of them
    c->SetSelected(2);                   // only the hidden one: still all
    EXPECT_EQ(deform(nullptr, 1), all);
    c->SetSelected(1);
    EXPECT_EQ(deform(nullptr, 1), Box3(Point3(4, -1, 0), Point3(6, 1, 1)));
    EXPECT_EQ(deform(nullptr, 0), all);
    // Each component's transform comes first, then the matrix given.
    EXPECT_EQ(deform(&lift, 1), Box3(Point3(4, -1, 7), Point3(6, 1, 8)));

    // The box given is added to, not replaced.
    Box3 held(Point3(0, 0, -50), Point3(0, 0, -50));
    c->GetDeformBBox(0, held, nullptr, 0);
    EXPECT_EQ(held, Box3(Point3(-6, -1, -50), Point3(6, 1, 1)));
}

TEST_F(CompositeDisplayTest, AnEmptyCompositeHasNoBoxAndLeavesTheWorldBoxAlone) {
    Box3 deform;
    c->GetDeformBBox(0, deform, nullptr, 1);
    EXPECT_TRUE(deform.IsEmpty());  // the 0.001 enlargement leaves an empty box empty
    Box3 local;
    c->GetLocalBoundBox(0, &node, &vpt, local);
    EXPECT_TRUE(local.IsEmpty());

    const Box3 callers(Point3(1, 2, 3), Point3(4, 5, 6));
    Box3 world = callers;
    c->GetWorldBoundBox(0, &node, &vpt, world);
    EXPECT_EQ(world, callers);
}

// Hiding or showing a component through HideOp (which sends nothing) is
// seen at once by the box and the classification: no cache goes on counting
// what it hid or missing what it showed.
TEST_F(CompositeDisplayTest, HideOpIsSeenAtOnceByTheCachedAnswers) {
    AddBox(-5);
    AddBox(5);
    c->AddComponent(CreateCircleShape(1), TransMatrix(Point3(0, 20, 0)));
    struct Case {
        int component;
        int hide;
        float maxX, maxY;  // of the local box
        BOOL shape;        // a visible shape among the components
    } cases[] = {{1, 1, 1, 21, 1}, {2, 1, -4, 1, 0}, {1, 0, 6, 1, 0}, {2, 0, 6, 21, 1}};
    Box3 local;
    c->GetLocalBoundBox(0, &node, &vpt, local);
    EXPECT_FLOAT_EQ(local.pmax.x, 6);
    EXPECT_EQ(c->IsShapeObject(), 1);
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "component " << k.component << (k.hide ? " hidden" : " shown"));
        c->HideOp(k.component, k.hide);
        Box3 b;
        c->GetLocalBoundBox(0, &node, &vpt, b);
        EXPECT_NEAR(b.pmax.x, k.maxX, 0.01f);
        EXPECT_NEAR(b.pmax.y, k.maxY, 0.01f);
        EXPECT_EQ(c->IsShapeObject(), k.shape);
    }
}

TEST_F(CompositeDisplayTest, LocalAndWorldBoxes) {
    AddBox(-5);
    AddBox(5);
    node.SetTMController(new FixedMatrix3Control(TransMatrix(Point3(10, 0, 0))));

    Box3 base;
    c->CompositeBase::GetLocalBoundBox(0, &node, &vpt, base);
    Box3 deform;
    Matrix3 identity;
    c->GetDeformBBox(0, deform, &identity, 0);
    EXPECT_EQ(base, deform);
    Box3 local;
    c->GetLocalBoundBox(0, &node, &vpt, local);
    EXPECT_EQ(local, base);

    Box3 world(Point3(100, 100, 100), Point3(101, 101, 101));  // replaced
    c->GetWorldBoundBox(0, &node, &vpt, world);
    EXPECT_EQ(world, Box3(Point3(4, -1, 0), Point3(16, 1, 1)));
    EXPECT_EQ(c->SubObjectIndex(nullptr), 0);
}

}  // namespace
