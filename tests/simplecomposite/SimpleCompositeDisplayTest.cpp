// SimpleComposite in the viewport: the edited-object mark on the older
// drawing and the hit tests, the display items of the newer graphics, and
// the cached local box.
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/foundation/Matrix44.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/graphics/RenderItemHandleArray.h"
#include "host/graphics/UIColors.h"
#include "host/graphics/UpdateDisplayContext.h"
#include "host/graphics/UpdateNodeContext.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/SvgWriter.h"
#include "simplecomposite/ComponentDisplayItem.h"
#include "support/CompositeFixtures.h"
#include "support/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

using namespace TavloSDK::Graphics;

namespace {

Matrix44 ToMatrix44(const Matrix3& m) {
    Matrix44 out;
    TavloWorldMatrixToMatrix44(out, m);
    return out;
}

IObjectDisplay* DisplayOf(Object* obj) {
    return static_cast<IObjectDisplay*>(obj->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID));
}

class SimpleCompositeDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        UseTopView(vpt);
        node.SetWireColor(0x0000FF00);
        c = new DisplayTestComposite();
    }
    void TearDown() override {
        c->DeleteThis();
        DisplayTest::TearDown();
    }

    // The composite's render items for the node, drawn at world.
    RenderItemHandleArray ItemsForNode() {
        RenderItemHandleArray items;
        UpdateNodeContext nodeContext(&node);
        EXPECT_TRUE(c->UpdatePerNodeItems(context, nodeContext, items));
        return items;
    }
    // The x range of what the items draw at the identity.
    std::pair<float, float> DrawnXRange(const RenderItemHandleArray& items) {
        GraphicsWindow* gw = vpt.getGW();
        gw->ClearDrawing();
        items.Draw(*gw, Matrix44());
        float lo = 1e30f, hi = -1e30f;
        for (const DrawnLine& l : gw->DrawnLines()) {
            lo = std::min({lo, l.worldA.x, l.worldB.x});
            hi = std::max({hi, l.worldA.x, l.worldB.x});
        }
        return {lo, hi};
    }

    ViewExp vpt{200, 200};
    INode node;
    UpdateDisplayContext context{0};
    DisplayTestComposite* c = nullptr;
};

// ---- The edited-object mark -----------------------------------------------

TEST_F(SimpleCompositeDisplayTest, TheEditedCompositeColoursItsComponentsWhateverTheEndResult) {
    auto* probe = new ProbeObject();
    c->AddComponent(probe);
    c->SetSelected(0);
    c->SetSubObjLevel(1);
    GetCOREInterface()->SetEndResultShown(0);  // only the edited mark makes it the authority now
    GraphicsWindow* gw = vpt.getGW();

    DisplayTestComposite::SetEditObj(c);
    c->Display(0, &node, &vpt, DISP_SUBOBJECT);
    ASSERT_EQ(gw->DrawnLines().size(), 1u);
    EXPECT_EQ(gw->DrawnLines()[0].color, GetUIColor(COLOR_SUBSELECTION));

    // Not the edited composite: the mark is taken away even when the caller gave it.
    DisplayTestComposite::SetEditObj(nullptr);
    gw->ClearDrawing();
    c->Display(0, &node, &vpt, DISP_SUBOBJECT | DISP_EDITED_OBJECT);
    EXPECT_EQ(gw->DrawnLines()[0].color, Point3(0, 1, 0));
    EXPECT_EQ(probe->displayFlags, DISP_SUBOBJECT);
}

TEST_F(SimpleCompositeDisplayTest, HitTestsOfTheEditedCompositeAreMarkedOthersPassedOnAsTheyCame) {
    auto* probe = new ProbeObject();
    c->AddComponent(probe);
    probe->hitResult = 1;
    c->SetSelected(0);
    IPoint2 p{100, 100};
    const int filters = HIT_SELONLY | HIT_ABORTONHIT;

    c->HitTest(0, &node, POINT_RGN, 0, filters, &p, &vpt);
    EXPECT_EQ(probe->hitFlags, filters);
    c->HitTest(0, &node, POINT_RGN, 0, filters, &p, &vpt, nullptr);
    EXPECT_EQ(probe->hitFlags, filters);

    // Marked as edited, the base tests the components without the filters.
    DisplayTestComposite::SetEditObj(c);
    c->HitTest(0, &node, POINT_RGN, 0, filters, &p, &vpt);
    EXPECT_EQ(probe->hitFlags, HIT_ABORTONHIT);
    vpt.ClearSubObjHitList();
    EXPECT_EQ(c->HitTest(0, &node, POINT_RGN, 0, filters, &p, &vpt, nullptr), 1);
    EXPECT_EQ(probe->hitFlags, HIT_ABORTONHIT);
    EXPECT_EQ(vpt.GetSubObjHitList().Count(), 1);
}

TEST_F(SimpleCompositeDisplayTest, ThePictureShowsTheSelectedComponentsInTheSelectionColour) {
    c->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(-5, 0, 0)));
    c->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(5, 0, 0)));
    c->SetSelected(1);
    c->SetSubObjLevel(1);
    c->Display(0, &node, &vpt, DISP_SUBOBJECT);

    const std::string svg = SvgWriter().ToString(*vpt.getGW());
    const std::string selected = SvgWriter::HexColor(GetUIColor(COLOR_SUBSELECTION));
    const std::string other = SvgWriter::HexColor(GetUIColor(COLOR_SELECTION));
    int selectedLines = 0, otherLines = 0;
    float selectedLeft = 1e9f;
    static const std::regex line(
        R"re(<line x1="([-0-9.]+)" y1="[-0-9.]+" x2="[-0-9.]+" y2="[-0-9.]+" stroke="(#[0-9a-f]{6})"/>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), line); it != std::sregex_iterator(); ++it) {
        if ((*it)[2] == selected) {
            ++selectedLines;
            selectedLeft = std::min(selectedLeft, std::stof((*it)[1]));
        } else if ((*it)[2] == other) {
            ++otherLines;
        }
    }
    EXPECT_EQ(selectedLines, 24);  // 12 faces of 2 visible edges
    EXPECT_EQ(otherLines, 24);
    EXPECT_GE(selectedLeft, 140.0f);  // the selected box is the one on the right
}

// ---- The newer graphics ---------------------------------------------------

TEST_F(SimpleCompositeDisplayTest, ACompositeAsksForDisplayAndHasNoItemsOfItsOwn) {
    EXPECT_EQ(c->GetObjectDisplayRequirement(), 1u);
    EXPECT_EQ(c->DisplayItemsGrowthStep(), 8u);
    EXPECT_TRUE(c->PrepareDisplay(context));
    EXPECT_EQ(c->NumDisplayItems(), 0);
    EXPECT_EQ(ItemsForNode().GetNumberOfRenderItems(), 0u);

    // Hidden components are left out too.
    c->SetHidden(c->AddComponent(CreateBoxObject(1, 1, 1)));
    EXPECT_TRUE(c->PrepareDisplay(context));
    EXPECT_EQ(c->NumDisplayItems(), 0);
    EXPECT_EQ(ItemsForNode().GetNumberOfRenderItems(), 0u);
}

TEST_F(SimpleCompositeDisplayTest, OnlyComponentsWithTheDisplayInterfaceGetItems) {
    TriObject* first = CreateBoxObject(2, 2, 1);
    TriObject* third = CreateBoxObject(2, 2, 1);
    c->AddComponent(first, TransMatrix(Point3(-5, 0, 0)));
    c->AddComponent(CreateCircleShape(1.0f));  // no display interface
    c->AddComponent(third, TransMatrix(Point3(5, 0, 0)));

    ASSERT_TRUE(c->PrepareDisplay(context));
    ASSERT_EQ(c->NumDisplayItems(), 2);
    EXPECT_EQ(c->DisplayItem(0).display, DisplayOf(first));
    EXPECT_EQ(c->DisplayItem(1).display, DisplayOf(third));
    EXPECT_EQ(c->DisplayItem(0).offset, ToMatrix44(TransMatrix(Point3(-5, 0, 0))));
    EXPECT_EQ(c->DisplayItem(1).offset, ToMatrix44(TransMatrix(Point3(5, 0, 0))));

    // Each render item is a component's own, moved by its transform.
    const RenderItemHandleArray items = ItemsForNode();
    ASSERT_EQ(items.GetNumberOfRenderItems(), 2u);
    const auto range = DrawnXRange(items);
    EXPECT_FLOAT_EQ(range.first, -6.0f);
    EXPECT_FLOAT_EQ(range.second, 6.0f);

    // Items can be handed out for every node that shows the composite.
    EXPECT_EQ(ItemsForNode().GetNumberOfRenderItems(), 2u);
    EXPECT_EQ(c->NumDisplayItems(), 2);

    // Emptied at the next prepare, the array keeps its storage.
    const std::size_t reserved = c->DisplayItemsReserved();
    c->SetHidden(0);
    c->SetHidden(2);
    ASSERT_TRUE(c->PrepareDisplay(context));
    EXPECT_EQ(c->NumDisplayItems(), 0);
    EXPECT_EQ(c->DisplayItemsReserved(), reserved);
    EXPECT_EQ(ItemsForNode().GetNumberOfRenderItems(), 0u);
}

TEST_F(SimpleCompositeDisplayTest, AMovedComponentMovesItsItemsAtTheNextPrepare) {
    const int moved = c->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(0, 0, 0)));
    ASSERT_TRUE(c->PrepareDisplay(context));
    RenderItemHandleArray before = ItemsForNode();
    EXPECT_FLOAT_EQ(DrawnXRange(before).first, -1.0f);

    auto* control = static_cast<FixedMatrix3Control*>(c->Controls()[moved]);
    SetXFormPacket there(Matrix3(), TransMatrix(Point3(20, 0, 0)));
    control->SetValue(0, &there);
    EXPECT_FLOAT_EQ(DrawnXRange(ItemsForNode()).first, -1.0f);  // not before the next prepare

    ASSERT_TRUE(c->PrepareDisplay(context));
    EXPECT_EQ(c->NumDisplayItems(), 1);  // rebuilt, not added to
    EXPECT_FLOAT_EQ(DrawnXRange(ItemsForNode()).first, 19.0f);
    EXPECT_FLOAT_EQ(DrawnXRange(before).first, -1.0f);  // items handed out earlier keep their place
}

// Between a prepare and the hand-out the evaluated object an item points
// into can go: with its component, with its object, or with the pipeline
// result a change frees. The composite then hands out nothing from it (and
// does not reach into freed memory) until the next prepare.
TEST_F(SimpleCompositeDisplayTest, ItemsWhoseObjectMayBeGoneAreNotHandedOut) {
    struct Case {
        const char* what;
        std::function<void(DisplayTestComposite&, Object*)> gone;
        int itemsAfterNextPrepare;
    };
    const Case cases[] = {
        {"removed without a hold",
         [](DisplayTestComposite& comp, Object*) {
             ComponentIterator* it = comp.MakeIterator();
             it->First();
             comp.Remove(*it);
             it->DeleteThis();
         },
         1},
        {"object deleted", [](DisplayTestComposite&, Object* obj) { obj->DeleteMe(); }, 1},
        {"pipeline changed",
         [](DisplayTestComposite&, Object* obj) {
             static_cast<ExtrudeModifier*>(static_cast<DerivedObject*>(obj)->GetModifier(0))->SetAmount(4.0f);
         },
         2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* comp = new DisplayTestComposite();
        auto* pipe = CreateDerivedObject(CreateCircleShape(1.0f));
        pipe->AddModifier(new ExtrudeModifier(1.0f));
        comp->AddComponent(pipe);
        comp->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(10, 0, 0)));
        ASSERT_TRUE(comp->PrepareDisplay(context));
        ASSERT_EQ(comp->NumDisplayItems(), 2);

        k.gone(*comp, pipe);
        RenderItemHandleArray items;
        UpdateNodeContext nodeContext(&node);
        EXPECT_TRUE(comp->UpdatePerNodeItems(context, nodeContext, items));
        EXPECT_EQ(items.GetNumberOfRenderItems(), 0u);

        ASSERT_TRUE(comp->PrepareDisplay(context));
        EXPECT_EQ(comp->NumDisplayItems(), k.itemsAfterNextPrepare);
        comp->DeleteThis();
    }
}

TEST_F(SimpleCompositeDisplayTest, TheDisplayTimePlacesTheComponents) {
    c->AddComponent(CreateBoxObject(2, 2, 1));
    // A controller that moves with time takes the place of the fixed one.
    c->ReplaceReference(2, new RampControl());
    ASSERT_EQ(c->NumRefCols(), 1);
    UpdateDisplayContext later(30);
    ASSERT_TRUE(c->PrepareDisplay(later));
    ASSERT_EQ(c->NumDisplayItems(), 1);
    EXPECT_EQ(c->DisplayItem(0).offset, ToMatrix44(TransMatrix(Point3(30, 0, 0))));
}

// ---- The cached local box -------------------------------------------------

// The world end points of the lines drawn, rounded and sorted, so that two
// ways of drawing the same thing compare equal.
std::vector<std::array<long, 6>> DrawnSegments(const GraphicsWindow& gw) {
    std::vector<std::array<long, 6>> out;
    const auto r = [](float v) { return std::lround(v * 1000.0f); };
    for (const DrawnLine& l : gw.DrawnLines()) {
        std::array<long, 6> a{r(l.worldA.x), r(l.worldA.y), r(l.worldA.z), r(l.worldB.x), r(l.worldB.y), r(l.worldB.z)};
        if (std::make_tuple(a[3], a[4], a[5]) < std::make_tuple(a[0], a[1], a[2]))
            a = {a[3], a[4], a[5], a[0], a[1], a[2]};
        out.push_back(a);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A composite nested in the composite shows in the newer graphics through
// its own components' items, placed by both transforms: the same lines as
// the older display draws, whatever the nesting depth.
TEST_F(SimpleCompositeDisplayTest, ANestedCompositeShowsInTheNewerGraphicsAsInTheOlderDisplay) {
    auto* innermost = new DisplayTestComposite();
    innermost->AddComponent(CreateBoxObject(1, 1, 1), RotateZMatrix(0.5f) * TransMatrix(Point3(0, 4, 0)));
    auto* inner = new DisplayTestComposite();
    inner->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(3, 0, 0)));
    inner->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(-3, 0, 0)));
    inner->AddComponent(innermost, TransMatrix(Point3(0, 0, 2)));
    c->AddComponent(CreateBoxObject(2, 2, 1));
    c->AddComponent(inner, RotateZMatrix(1.0f) * TransMatrix(Point3(10, 0, 0)));
    GraphicsWindow* gw = vpt.getGW();

    ASSERT_TRUE(c->PrepareDisplay(context));
    EXPECT_EQ(c->NumDisplayItems(), 2);
    const RenderItemHandleArray items = ItemsForNode();
    EXPECT_EQ(items.GetNumberOfRenderItems(), 4u);  // the box, the inner two and the innermost one
    gw->ClearDrawing();
    items.Draw(*gw, Matrix44());
    const auto newer = DrawnSegments(*gw);

    gw->ClearDrawing();
    c->Display(0, &node, &vpt, 0);
    const auto older = DrawnSegments(*gw);
    EXPECT_EQ(newer.size(), 4u * 24u);  // four boxes of 12 faces, 2 visible edges each
    EXPECT_EQ(newer, older);
}

TEST_F(SimpleCompositeDisplayTest, TheLocalBoxIsCachedUntilTheGeometryChanges) {
    // Components that do not move: the box is kept whatever the time, until
    // a change of geometry or topology.
    Object* box = CreateBoxObject(2, 2, 1);
    c->AddComponent(box);
    c->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(5, 0, 0)));
    c->SetHidden(c->AddComponent(CreateBoxObject(50, 50, 50)));
    const Box3 both(Point3(-1, -1, 0), Point3(6, 1, 1));
    auto localBox = [&](TimeValue t) {
        Box3 b;
        c->GetLocalBoundBox(t, &node, &vpt, b);
        return b;
    };

    EXPECT_EQ(localBox(0), both);
    EXPECT_EQ(c->BBoxCache(), both);
    c->Objects()[0] = CreateBoxObject(40, 40, 1);  // behind the composite's back: not seen
    EXPECT_EQ(localBox(-30), both);
    c->Invalidate(0x4);  // neither geometry nor topology
    EXPECT_EQ(localBox(-30), both);
    c->Invalidate(0x2);
    EXPECT_EQ(localBox(-30), Box3(Point3(-20, -20, 0), Point3(20, 20, 1)));
    static_cast<Object*>(c->Objects()[0])->DeleteThis();
    c->Objects()[0] = box;
}

// A moving component's box is recomputed at every time its transform
// leaves the cached interval; the box follows it.
TEST_F(SimpleCompositeDisplayTest, TheLocalBoxFollowsAMovingComponent) {
    c->AddComponent(CreateBoxObject(2, 2, 1));
    c->ReplaceReference(2, new RampControl());  // at time t a translation by (t, 0, 0)
    c->AddComponent(CreateBoxObject(2, 2, 1), TransMatrix(Point3(5, 0, 0)));
    for (TimeValue t : {0, -30, 0, 20}) {
        SCOPED_TRACE(t);
        Box3 b;
        c->GetLocalBoundBox(t, &node, &vpt, b);
        const float lo = std::min(-1.0f + static_cast<float>(t), 4.0f);
        const float hi = std::max(1.0f + static_cast<float>(t), 6.0f);
        EXPECT_EQ(b, Box3(Point3(lo, -1, 0), Point3(hi, 1, 1)));
    }
}

TEST_F(SimpleCompositeDisplayTest, ACallersBoxIsAddedToButNeverCached) {
    c->AddComponent(CreateBoxObject(2, 2, 1));
    Box3 held(Point3(0, 0, 40), Point3(0, 0, 40));
    c->GetLocalBoundBox(0, &node, &vpt, held);
    EXPECT_EQ(held, Box3(Point3(-1, -1, 0), Point3(1, 1, 40)));
    // The next caller gets the components' box alone.
    Box3 next;
    c->GetLocalBoundBox(0, &node, &vpt, next);
    EXPECT_EQ(next, Box3(Point3(-1, -1, 0), Point3(1, 1, 1)));
}

}  // namespace
