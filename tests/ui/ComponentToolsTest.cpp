#include "ui/PanelFixture.h"

#include "host/app/ChangeFGObject.h"
#include "host/app/IObjParam.h"
#include "host/app/SubModSelectionProcessor.h"
#include "host/app/SubObjectToolMode.h"
#include "host/app/SysCursors.h"
#include "host/app/TransformSettings.h"
#include "host/foundation/AngAxis.h"
#include "host/foundation/Quat.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/viewport/MouseCallBack.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/DialogScript.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "support/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace uitest {
namespace {

using scenetest::SameTM;
using scenetest::Watcher;
using Tool = IObjParam::Tool;
using Indices = std::vector<int>;

// The cart opened in the panel at its Component level, seen from the top
// (10 pixels a unit), with the host's tool settings at their defaults: the
// view's axes, the XY plane for moves and scales, Z for rotations, and
// each component about its own centre.
class ComponentToolsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
        UseTopView(*ip->GetActiveViewExp());
        SetToolDefaults();
        ip->SetCurEditObject(cart);  // as the panel does when it opens an object
        Open(*cart);
        ip->SetSubObjectLevel(1);
    }
    void TearDown() override {
        if (SimpleComposite::ip) Close(*cart, 1);
        ip->SetCurEditObject(nullptr);
        ip->UseTool(Tool::Move);
        ip->SetStdCommandMode(CID_OBJMOVE);
        SetToolDefaults();
        ip->GetActiveViewExp()->ClearSubObjHitList();
        PanelTest::TearDown();
    }
    void SetToolDefaults() {
        auto* settings = static_cast<TransformSettings*>(ip->GetInterface(I_TRANSFORM_SETTINGS));
        const int axes[] = {AXIS_XY, AXIS_Z, AXIS_XY, AXIS_Z};
        for (int k = 0; k < kTransformKinds; ++k) settings->SetAxisConstraint(true, k, axes[k]);
        ip->SetRefCoordSys(COORDS_VIEW);
        ip->SetPivotMode(CENTRE_EACH_PIVOT);
    }
    IPoint2 Pixel(const Point3& p) { return PixelOf(*ip->GetActiveViewExp(), p); }
    // Edges only one component lies on: the wheel's left, the body's right
    // and the axle's right end; and a pixel where nothing is.
    IPoint2 WheelEdge() { return Pixel(Point3(-2.5f, 0, 0)); }
    IPoint2 BodyEdge() { return Pixel(Point3(3, 0, 0)); }
    IPoint2 AxleEnd() { return Pixel(Point3(1.5f, 0, 0)); }
    IPoint2 Nowhere() { return Pixel(Point3(0, -4, 0)); }
    static IPoint2 Offset(IPoint2 p, int dx, int dy) { return IPoint2{p.x + dx, p.y + dy}; }
    std::vector<Matrix3> Parts() {
        std::vector<Matrix3> parts;
        for (int i = 0; i < cart->NumRefCols(); ++i) parts.push_back(PartTM(*cart, i));
        return parts;
    }
    void SelectWheelAndBody() {
        ip->UseTool(Tool::Select);
        ASSERT_TRUE(user.ClickViewport(WheelEdge()));
        ASSERT_TRUE(user.ClickViewport(BodyEdge(), MOUSE_CTRL));
        ASSERT_EQ(Selected(*cart), (Indices{0, 3}));
    }
    static SubObjectToolMode* ModeOf(CommandMode* mode) { return static_cast<SubObjectToolMode*>(mode); }

    IObjParam* ip = GetEditingInterface();
};

// The six tools: what each answers the host, the button it presses while
// it is current, the cursor over the viewport, and whether its drags
// transform.
TEST_F(ComponentToolsTest, TheSixTools) {
    const HCURSOR scaleBox = ModeOf(SimpleComposite::nuscaleMode)->SelectionProcessor().GetTransformCursor();
    struct Case {
        Tool tool;
        CommandMode* mode;
        int commandClass, id, button;
        HCURSOR cursor;
        int transforms;
    } cases[] = {
        {Tool::Move, SimpleComposite::moveMode, 2, 7, 1, GetSysCursor(1), 1},
        {Tool::Rotate, SimpleComposite::rotateMode, 3, 8, 2, GetSysCursor(2), 1},
        {Tool::NUScale, SimpleComposite::nuscaleMode, 4, 9, 3, scaleBox, 1},
        {Tool::UScale, SimpleComposite::uscaleMode, 5, 10, 4, scaleBox, 1},
        {Tool::Squash, SimpleComposite::squashMode, 6, 11, 5, scaleBox, 1},
        {Tool::Select, SimpleComposite::selectMode, 7, 12, 6, GetSysCursor(6), 0},
    };
    for (HCURSOR other : {GetSysCursor(1), GetSysCursor(2), GetSysCursor(6), LoadArrowCursor()})
        EXPECT_NE(scaleBox, other);
    for (const Case& c : cases) {
        ASSERT_NE(c.mode, nullptr) << c.id;
        EXPECT_EQ(c.mode->Class(), c.commandClass);
        EXPECT_EQ(c.mode->ID(), c.id);
        EXPECT_EQ(c.mode->GroupID(), 0);
        int points = 0;
        EXPECT_EQ(c.mode->MouseProc(&points), &ModeOf(c.mode)->SelectionProcessor());
        EXPECT_EQ(points, 2);
        EXPECT_EQ(ModeOf(c.mode)->SelectionProcessor().TransformOnDrag(), c.transforms) << c.id;

        EXPECT_FALSE(ip->IsToolButtonPressed(c.button));
        ip->UseTool(c.tool);
        EXPECT_EQ(ip->GetCommandMode(), c.mode);
        EXPECT_TRUE(ip->IsToolButtonPressed(c.button)) << c.id;
        user.MoveMouse(Nowhere());
        EXPECT_EQ(GetCursor(), c.cursor) << c.id;
        ip->UseTool(c.tool == Tool::Move ? Tool::Select : Tool::Move);
        EXPECT_FALSE(ip->IsToolButtonPressed(c.button)) << c.id;
    }
}

// The level hands the host the tools in its own order; a tool follows a
// different one with a foreground change, which tells the cart's
// dependents at the current time, but not itself.
TEST_F(ComponentToolsTest, HandedToolsAndTheForegroundChange) {
    const XFormModes& handed = ip->GetXFormModes();
    EXPECT_EQ(handed.move, SimpleComposite::moveMode);
    EXPECT_EQ(handed.rotate, SimpleComposite::rotateMode);
    EXPECT_EQ(handed.scale, SimpleComposite::nuscaleMode);
    EXPECT_EQ(handed.uscale, SimpleComposite::uscaleMode);
    EXPECT_EQ(handed.squash, SimpleComposite::squashMode);
    EXPECT_EQ(handed.select, SimpleComposite::selectMode);

    CommandMode* move = SimpleComposite::moveMode;
    EXPECT_TRUE(move->ChangeFG(SimpleComposite::rotateMode));
    EXPECT_TRUE(move->ChangeFG(ip->GetCommandMode()));  // the standard mode has none
    EXPECT_FALSE(move->ChangeFG(move));

    GetCOREInterface()->SetTime(160);
    Watcher watcher(cart);
    ip->UseTool(Tool::Move);
    EXPECT_EQ(watcher.Count(REFMSG_FOREGROUND_CHANGED, 1), 1);
    ip->UseTool(Tool::Rotate);
    EXPECT_EQ(watcher.Count(REFMSG_FOREGROUND_CHANGED, 1), 2);

    ChangeForegroundCallback* foreground = move->ChangeFGProc();
    ASSERT_NE(foreground, nullptr);
    EXPECT_TRUE(foreground->IsValid());
    foreground->Invalidate();
    EXPECT_FALSE(foreground->IsValid());
    foreground->Validate();
    EXPECT_TRUE(foreground->IsValid());
}

// Closing the panel takes the tools off the host and deletes them; a cart
// opened in create mode never has them.
TEST_F(ComponentToolsTest, ToolsLiveWhileTheParametersAreOpen) {
    ip->UseTool(Tool::Rotate);
    ASSERT_EQ(ip->GetCommandMode(), SimpleComposite::rotateMode);
    Close(*cart, 0);
    for (CommandMode* mode : {SimpleComposite::moveMode, SimpleComposite::rotateMode, SimpleComposite::uscaleMode,
                              SimpleComposite::nuscaleMode, SimpleComposite::squashMode, SimpleComposite::selectMode})
        EXPECT_EQ(mode, nullptr);
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_OBJMOVE);
    EXPECT_FALSE(ip->IsToolButtonPressed(ROTATE_BUTTON));

    Open(*cart, 1);
    EXPECT_EQ(SimpleComposite::moveMode, nullptr);
    XFormModes modes(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    cart->ActivateSubobjSel(1, modes);
    EXPECT_EQ(modes.move, nullptr);
    EXPECT_EQ(modes.select, nullptr);
    Close(*cart, 1);
    EXPECT_EQ(SimpleComposite::moveMode, nullptr);
}

// Clicks select as a person expects: a plain click the component under
// the cursor only, ctrl adds, alt removes, a plain click on nothing clears
// and a ctrl or alt click on nothing keeps; each click is one undo entry.
TEST_F(ComponentToolsTest, ClicksSelect) {
    ip->UseTool(Tool::Select);
    struct Case {
        IPoint2 pixel;
        int flags;
        Indices selected;
    } cases[] = {
        {WheelEdge(), 0, {0}},
        {BodyEdge(), MOUSE_CTRL, {0, 3}},
        {AxleEnd(), MOUSE_CTRL, {0, 1, 3}},
        {Nowhere(), MOUSE_CTRL, {0, 1, 3}},
        {BodyEdge(), MOUSE_ALT, {0, 1}},
        {Nowhere(), MOUSE_ALT, {0, 1}},
        {BodyEdge(), 0, {3}},
        {Nowhere(), 0, {}},
    };
    const int entries = theHold.NumUndoEntries();
    std::vector<Indices> seen{{}};
    for (const Case& c : cases) {
        EXPECT_TRUE(user.ClickViewport(c.pixel, c.flags));
        EXPECT_EQ(Selected(*cart), c.selected);
        seen.push_back(c.selected);
    }
    EXPECT_EQ(SelectedNames(), std::vector<std::wstring>{});
    // Undo walks back click by click (clicks that changed nothing left no entry).
    EXPECT_EQ(theHold.UndoName(0), WStr(L"Select"));
    for (std::size_t i = seen.size() - 1; i > 0; --i) {
        if (seen[i] == seen[i - 1]) continue;
        ASSERT_TRUE(theHold.Undo()) << i;
        EXPECT_EQ(Selected(*cart), seen[i - 1]) << i;
    }
    EXPECT_EQ(theHold.NumUndoEntries(), entries);
}

// A move drag moves exactly the selected components, hidden ones too, by
// the world offset the pixels cover; it is one undo entry "Move", undone
// and redone exactly. A drag started on an unselected component selects it
// first and moves only it.
TEST_F(ComponentToolsTest, MoveDragMovesTheSelection) {
    SelectWheelAndBody();
    cart->SelectOp(4, 1);  // the hidden spare
    ip->UseTool(Tool::Move);
    const std::vector<Matrix3> before = Parts();
    const int entries = theHold.NumUndoEntries();
    user.DragViewport(WheelEdge(), Offset(WheelEdge(), 30, -20));
    const Point3 offset(3, 2, 0);  // 10 pixels a unit, y up
    std::vector<Matrix3> moved = before;
    for (int i : {0, 3, 4}) moved[static_cast<std::size_t>(i)].Translate(offset);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(SameTM(PartTM(*cart, i), moved[static_cast<std::size_t>(i)])) << i;
    EXPECT_EQ(theHold.NumUndoEntries(), entries + 1);
    EXPECT_EQ(theHold.UndoName(0), WStr(L"Move"));
    ASSERT_TRUE(theHold.Undo());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PartTM(*cart, i), before[static_cast<std::size_t>(i)]) << i;
    ASSERT_TRUE(theHold.Redo());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(SameTM(PartTM(*cart, i), moved[static_cast<std::size_t>(i)])) << i;

    user.DragViewport(AxleEnd(), Offset(AxleEnd(), 0, 10));
    EXPECT_EQ(Selected(*cart), (Indices{1}));
    Matrix3 axle = before[1];
    axle.Translate(Point3(0, -1, 0));
    EXPECT_TRUE(SameTM(PartTM(*cart, 1), axle));
    EXPECT_TRUE(SameTM(PartTM(*cart, 0), moved[0]));
}

// In a perspective view the offset is the pixels times the world size of a
// pixel at the depth of the dragged components, along the view's axes.
TEST_F(ComponentToolsTest, MoveDragInPerspective) {
    GraphicsWindow* gw = ip->GetActiveViewExp()->getGW();
    gw->setView(TransMatrix(Point3(0, 0, -40)));
    gw->setTransform(Matrix3());
    ASSERT_TRUE(gw->setPerspective(0.8f));
    Point3 p;
    ASSERT_TRUE(gw->transPoint(Point3(-2.5f, 0, 1), p));  // the wheel's top left edge
    const IPoint2 edge{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
    ip->UseTool(Tool::Select);
    ASSERT_TRUE(user.ClickViewport(edge));
    ASSERT_EQ(Selected(*cart), (Indices{0}));
    ip->UseTool(Tool::Move);
    const Matrix3 before = PartTM(*cart, 0);
    // The gizmo sits at the wheel's centre (its pivot at the bottom face).
    const float perPixel = gw->worldPerPixel(before.GetTrans());
    user.DragViewport(edge, Offset(edge, 25, 0));
    Matrix3 moved = before;
    moved.Translate(Point3(25 * perPixel, 0, 0));
    EXPECT_TRUE(SameTM(PartTM(*cart, 0), moved, 1e-3f));
}

// A rotate drag turns the selection about the gizmo: with one centre for
// the selection the wheel and the body turn about the point between them,
// half a degree per pixel, counterclockwise for an upward drag.
TEST_F(ComponentToolsTest, RotateDragTurnsAboutTheGizmoCentre) {
    SelectWheelAndBody();
    ip->SetPivotMode(CENTRE_SELECTION);
    ip->UseTool(Tool::Rotate);
    const std::vector<Matrix3> before = Parts();
    user.DragViewport(BodyEdge(), Offset(BodyEdge(), 0, -60));
    const float angle = 30.0f * 3.14159265f / 180.0f;
    const Point3 centre(0, 0, 0);  // between the wheel (-2) and the body (2)
    for (int i : {0, 3}) {
        const Matrix3 turned =
            before[static_cast<std::size_t>(i)] * TransMatrix(-centre) * RotateZMatrix(angle) * TransMatrix(centre);
        EXPECT_TRUE(SameTM(PartTM(*cart, i), turned)) << i;
    }
    EXPECT_EQ(PartTM(*cart, 1), before[1]);
    EXPECT_EQ(theHold.UndoName(0), WStr(L"Rotate"));

    // About each component's own centre, each stays where it is.
    ip->SetPivotMode(CENTRE_EACH_PIVOT);
    const std::vector<Matrix3> turned = Parts();
    const IPoint2 bodyEdge = Pixel(Point3(1, 0, 0) * turned[3]);  // where the body's right edge went
    user.DragViewport(bodyEdge, Offset(bodyEdge, 0, 20));
    for (int i : {0, 3}) {
        EXPECT_TRUE(PartTM(*cart, i).GetTrans().Equals(turned[static_cast<std::size_t>(i)].GetTrans(), 1e-4f)) << i;
        EXPECT_FALSE(SameTM(PartTM(*cart, i), turned[static_cast<std::size_t>(i)])) << i;
    }
}

// The scale tools about the selection's centre: uniform scales all three
// axes, non-uniform the plane's two, squash the plane's two and the third
// inversely, keeping the volume.
TEST_F(ComponentToolsTest, ScaleDrags) {
    SelectWheelAndBody();
    ip->SetPivotMode(CENTRE_SELECTION);
    struct Case {
        Tool tool;
        Point3 factors;
    } cases[] = {
        {Tool::UScale, Point3(1.5f, 1.5f, 1.5f)},
        {Tool::NUScale, Point3(1.5f, 1.5f, 1)},
        {Tool::Squash, Point3(1.5f, 1.5f, 1 / 2.25f)},
    };
    // The squash acts along its own constraint: here the XY plane as well.
    auto* settings = static_cast<TransformSettings*>(ip->GetInterface(I_TRANSFORM_SETTINGS));
    settings->SetAxisConstraint(true, 3, AXIS_XY);
    for (const Case& c : cases) {
        ip->UseTool(c.tool);
        const std::vector<Matrix3> before = Parts();
        user.DragViewport(BodyEdge(), Offset(BodyEdge(), 0, -50));  // 1 + 50%
        for (int i : {0, 3}) {
            const Matrix3 scaled = before[static_cast<std::size_t>(i)] * ScaleMatrix(c.factors);
            EXPECT_TRUE(SameTM(PartTM(*cart, i), scaled)) << i;
        }
        EXPECT_EQ(theHold.UndoName(0), WStr(L"Scale"));
        theHold.Undo();
        EXPECT_EQ(Parts(), before);
    }
}

// The select tool's drags never transform: a drag is a click where it began.
TEST_F(ComponentToolsTest, SelectToolDragsOnlySelect) {
    SelectWheelAndBody();
    ip->UseTool(Tool::Select);
    const std::vector<Matrix3> before = Parts();
    user.DragViewport(AxleEnd(), Offset(AxleEnd(), 40, 40));
    EXPECT_EQ(Parts(), before);
    EXPECT_EQ(Selected(*cart), (Indices{1}));
}

// A shift drag clones the selection and drags the clones; at its end the
// dialog decides whether they stay instances or become copies, all in one
// undo entry.
TEST_F(ComponentToolsTest, ShiftDragClones) {
    for (bool copy : {false, true}) {
        SelectWheelAndBody();
        ip->UseTool(Tool::Move);
        const std::vector<Matrix3> before = Parts();
        const int entries = theHold.NumUndoEntries();
        user.WillClick(copy ? IDC_CLONE_COPY : IDC_CLONE_INSTANCE);
        user.WillClick(IDOK);
        user.DragViewport(WheelEdge(), Offset(WheelEdge(), 0, -40), MOUSE_SHIFT);
        ASSERT_EQ(cart->NumRefCols(), 7) << copy;
        EXPECT_EQ(Selected(*cart), (Indices{5, 6}));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(PartTM(*cart, i), before[static_cast<std::size_t>(i)]) << i;
        Matrix3 wheel = before[0], body = before[3];
        wheel.Translate(Point3(0, 4, 0));
        body.Translate(Point3(0, 4, 0));
        EXPECT_TRUE(SameTM(PartTM(*cart, 5), wheel));
        EXPECT_TRUE(SameTM(PartTM(*cart, 6), body));
        EXPECT_EQ(cart->GetReference(0, 5) == cart->GetReference(0, 0), !copy);
        EXPECT_EQ(cart->GetReference(0, 6) == cart->GetReference(0, 3), !copy);
        EXPECT_EQ(theHold.NumUndoEntries(), entries + 1);
        EXPECT_EQ(theHold.UndoName(0), WStr(L"Move"));
        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Wheel", L"Axle", L"Body"}));
        EXPECT_EQ(Selected(*cart), (Indices{0, 3}));
        for (int i = 0; i < 5; ++i) EXPECT_EQ(PartTM(*cart, i), before[static_cast<std::size_t>(i)]) << i;
        ASSERT_TRUE(theHold.Undo());  // the two selecting clicks
        ASSERT_TRUE(theHold.Undo());
    }
}

// A right click during a drag cancels it: the transforms come back, the
// clones go, and nothing is left to undo.
TEST_F(ComponentToolsTest, RightClickCancelsADrag) {
    SelectWheelAndBody();
    for (int flags : {0, MOUSE_SHIFT}) {
        ip->UseTool(Tool::Move);
        const std::vector<Matrix3> before = Parts();
        const int entries = theHold.NumUndoEntries();
        ASSERT_TRUE(user.PressViewport(WheelEdge(), flags));
        user.DragTo(Offset(WheelEdge(), 20, 20), flags);
        user.DragTo(Offset(WheelEdge(), 40, 20), flags);
        EXPECT_FALSE(SameTM(PartTM(*cart, flags ? 5 : 0), before[0]));
        EXPECT_TRUE(user.RightClickViewport(Offset(WheelEdge(), 40, 20)));
        user.ReleaseViewport(Offset(WheelEdge(), 40, 20));  // the drag is over: nothing happens
        EXPECT_EQ(theHold.NumUndoEntries(), entries) << flags;
        for (int i = 0; i < 5; ++i) EXPECT_EQ(PartTM(*cart, i), before[static_cast<std::size_t>(i)]) << i;
        for (int i = 5; i < cart->NumRefCols(); ++i) EXPECT_EQ(cart->GetReference(0, i), nullptr) << i;
        EXPECT_EQ(Selected(*cart), (Indices{0, 3}));
        EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Wheel", L"Axle", L"Body"}));
    }
}

// Whatever takes the move tool away in the middle of a drag cancels the
// drag: the components stay where they were and nothing is left to undo.
TEST_F(ComponentToolsTest, TakingTheToolAwayInADragCancelsIt) {
    const struct Case {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"parameters closed", [&] { Close(*cart, 1); }},
        {"parameters closed, pages kept", [&] { Close(*cart, 0); }},
        {"level left", [&] { ip->SetSubObjectLevel(0); }},
        {"another tool picked", [&] { ip->UseTool(Tool::Rotate); }},
        {"the pick started", [&] { ASSERT_TRUE(user.Click(ListPage(), IDC_ATTACH)); }},
    };
    for (const Case& c : cases) {
        if (!SimpleComposite::ip) Open(*cart);
        ip->SetSubObjectLevel(1);
        SelectWheelAndBody();
        ip->UseTool(Tool::Move);
        const std::vector<Matrix3> before = Parts();
        const int entries = theHold.NumUndoEntries();
        ASSERT_TRUE(user.PressViewport(WheelEdge()));
        user.DragTo(Offset(WheelEdge(), 20, 0));
        c.change();
        user.DragTo(Offset(WheelEdge(), 40, 0));
        user.ReleaseViewport(Offset(WheelEdge(), 40, 0));
        EXPECT_FALSE(ip->GetViewportMouse().InSequence()) << c.what;
        EXPECT_EQ(Parts(), before) << c.what;
        EXPECT_EQ(theHold.NumUndoEntries(), entries) << c.what;
        EXPECT_EQ(theHold.NumOpenRecords(), 0) << c.what;
        // The hold is closed: undo and redo work at once.
        EXPECT_TRUE(theHold.Undo()) << c.what;
        EXPECT_TRUE(theHold.Redo()) << c.what;
        EXPECT_EQ(Parts(), before) << c.what;
        ip->SetStdCommandMode(CID_OBJMOVE);
    }
}

// Delete pressed in the middle of a drag removes nothing for good: the
// drag's next step takes back what its hold got meanwhile, and the drag
// ends as its one "Move" entry.
TEST_F(ComponentToolsTest, DeleteInADragRemovesNothing) {
    SelectWheelAndBody();
    ip->UseTool(Tool::Move);
    const int entries = theHold.NumUndoEntries();
    ASSERT_TRUE(user.PressViewport(WheelEdge()));
    user.DragTo(Offset(WheelEdge(), 20, 0));
    user.PressDelete();
    user.DragTo(Offset(WheelEdge(), 30, 0));
    user.ReleaseViewport(Offset(WheelEdge(), 30, 0));
    for (int i = 0; i < 5; ++i) EXPECT_NE(cart->GetReference(0, i), nullptr) << i;
    EXPECT_EQ(Selected(*cart), (Indices{0, 3}));
    EXPECT_EQ(theHold.NumUndoEntries(), entries + 1);
    EXPECT_EQ(theHold.UndoName(0), L"Move");
}

// The cart deleted while its parameters are open (its node deleted without
// undo and the undo history cleared, so nothing keeps it), with a tool current, in the middle of a
// drag or with "Adjust Geometry" pressed, ends its editing with it: its
// tools leave the host, which is back at its standard mode with its tool
// settings unlocked, and nothing a person does afterwards (the rest of the
// drag, another drag, Delete, a click in the kept list) reaches it.
TEST_F(ComponentToolsTest, CompositeDeletedWhileEdited) {
    const struct Case {
        const char* what;
        Tool tool;
        bool dragging, adjust;
    } cases[] = {
        {"move tool", Tool::Move, false, false},
        {"move drag", Tool::Move, true, false},
        {"select drag", Tool::Select, true, false},
        {"adjust geometry drag", Tool::Move, true, true},
    };
    for (const Case& c : cases) {
        if (!cart) {
            cart = MakeCart(&cartNode);
            ip->SetCurEditObject(cart);
            Open(*cart);
            ip->SetSubObjectLevel(1);
        }
        if (c.adjust) {
            ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
        } else {
            SelectWheelAndBody();
        }
        ip->UseTool(c.tool);
        if (c.dragging) {
            ASSERT_TRUE(user.PressViewport(WheelEdge()));
            user.DragTo(Offset(WheelEdge(), 20, 0));
        }
        HWND list = ListPage();
        // The undo history goes too: nothing keeps the cart any longer.
        theHold.Suspend();
        ASSERT_TRUE(TheScene().DeleteNode(cartNode));
        theHold.Resume();
        theHold.Reset();
        cart = nullptr;
        EXPECT_EQ(SimpleComposite::ip, nullptr) << c.what;
        using SC = SimpleComposite;
        for (CommandMode* mode :
             {SC::moveMode, SC::rotateMode, SC::uscaleMode, SC::nuscaleMode, SC::squashMode, SC::selectMode})
            EXPECT_EQ(mode, nullptr) << c.what;
        EXPECT_EQ(ip->GetCommandMode()->ID(), CID_OBJMOVE) << c.what;
        EXPECT_FALSE(ip->GetViewportMouse().InSequence()) << c.what;
        EXPECT_EQ(ip->GetCurEditObject(), nullptr) << c.what;
        EXPECT_FALSE(SimpleComposite::insertPtAdjustActive) << c.what;
        EXPECT_FALSE(ip->AreTransformSettingsLocked()) << c.what;
        user.DragTo(Offset(WheelEdge(), 40, 0));
        user.ReleaseViewport(Offset(WheelEdge(), 40, 0));
        ip->SetSubObjectLevel(1);
        ip->UseTool(Tool::Rotate);
        user.DragViewport(BodyEdge(), Offset(BodyEdge(), 0, 20));
        user.PressDelete();
        user.ClickName(list, IDC_COMPONENT_LIST, L"Wheel");
        EXPECT_EQ(theHold.NumUndoEntries(), 0) << c.what;
        ip->SetSubObjectLevel(0);
        ip->UseTool(Tool::Move);
    }
}

// The cart's node deleted inside a hold, as the host's Delete key deletes
// nodes (the undo entry keeps node and cart): the cart has left the scene,
// so its editing ends as for a cart deleted outright, the pages kept and
// naming nothing; the host's own object is forgotten. Undoing the deletion
// brings the node back without opening the cart again, and the Delete key
// never removes the components of the cart it no longer edits.
TEST_F(ComponentToolsTest, CompositeNodeDeletedInAHold) {
    for (const bool adjust : {false, true}) {
        SCOPED_TRACE(adjust ? "adjusting" : "a tool current");
        if (!SimpleComposite::ip) {
            ip->SetCurEditObject(cart);
            Open(*cart);
            ip->SetSubObjectLevel(1);
        }
        if (adjust) {
            ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
        } else {
            SelectWheelAndBody();
        }
        theHold.Begin();
        GetCOREInterface()->DeleteNode(cartNode);
        theHold.Accept(L"Delete");
        const int entries = theHold.NumUndoEntries();
        EXPECT_EQ(SimpleComposite::ip, nullptr);
        EXPECT_EQ(ip->GetCurEditObject(), nullptr);
        EXPECT_EQ(SimpleComposite::moveMode, nullptr);
        EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
        EXPECT_FALSE(ip->AreTransformSettingsLocked());
        ASSERT_NE(ListPage(), nullptr);
        EXPECT_EQ(GetWindowLongPtr(ListPage(), GWLP_USERDATA), 0);
        EXPECT_EQ(GetWindowLongPtr(PivotPage(), GWLP_USERDATA), 0);
        user.PressDelete();
        EXPECT_EQ(theHold.NumUndoEntries(), entries);

        ASSERT_TRUE(theHold.Undo());
        EXPECT_TRUE(TheScene().Contains(cartNode));
        EXPECT_EQ(cartNode->GetObjectRef(), cart);
        EXPECT_EQ(SimpleComposite::ip, nullptr);
        user.PressDelete();
        user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Wheel");
        for (int i = 0; i < 5; ++i) EXPECT_NE(cart->GetReference(0, i), nullptr) << i;
        EXPECT_EQ(theHold.NumRedoEntries(), 1);
        ip->SetSubObjectLevel(0);
        ip->UseTool(Tool::Move);
    }
}

// The cart stays edited while another node still shows it (an instance),
// or when a node that never showed it goes.
TEST_F(ComponentToolsTest, EditingGoesOnWhileANodeStillShowsTheComposite) {
    INode* instance = MakeNode(cart, L"Cart instance");
    INode* other = MakeNode(CreateBoxObject(1, 1, 1), L"Crate");
    for (INode* node : {other, cartNode}) {
        theHold.Begin();
        GetCOREInterface()->DeleteNode(node);
        theHold.Accept(L"Delete");
        EXPECT_EQ(SimpleComposite::ip, ip);
        EXPECT_EQ(GetWindowLongPtr(ListPage(), GWLP_USERDATA), reinterpret_cast<LONG_PTR>(cart));
    }
    theHold.Begin();
    GetCOREInterface()->DeleteNode(instance);
    theHold.Accept(L"Delete");
    EXPECT_EQ(SimpleComposite::ip, nullptr);
}

// "Adjust Geometry", then a move drag with the move tool: every component
// moves, the cart's node stays; releasing the button gives back the
// selection and the level.
TEST_F(ComponentToolsTest, AdjustGeometryThenMoveDrag) {
    ip->SetSubObjectLevel(0);
    cart->SelectOp(1, 1);
    const Matrix3 nodeTM = cartNode->GetNodeTM(0);
    const std::vector<Matrix3> before = Parts();
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    ASSERT_EQ(ip->GetSubObjectLevel(), 1);
    ip->UseTool(Tool::Move);
    EXPECT_EQ(ip->GetCommandMode(), SimpleComposite::moveMode);
    user.DragViewport(WheelEdge(), Offset(WheelEdge(), 10, 0));
    for (int i = 0; i < 5; ++i) {
        Matrix3 moved = before[static_cast<std::size_t>(i)];
        moved.Translate(Point3(1, 0, 0));
        EXPECT_TRUE(SameTM(PartTM(*cart, i), moved)) << i;
    }
    EXPECT_TRUE(SameTM(cartNode->GetNodeTM(0), nodeTM));
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_EQ(Selected(*cart), (Indices{1}));
    EXPECT_EQ(cart->subObjLevel, 0);
    EXPECT_EQ(ip->GetSubObjectLevel(), 0);
    // The Component-level tool went with the level.
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_OBJMOVE);
    EXPECT_FALSE(ip->IsToolButtonPressed(MOVE_BUTTON));
}

// Whatever changes the selection while "Adjust Geometry" is on (here a
// click on nothing with the select tool, which deselects every component),
// releasing the button gives back the selection of before and the list
// shows it again, as the buttons do.
TEST_F(ComponentToolsTest, ListFollowsTheSelectionAfterAdjustGeometry) {
    ip->SetSubObjectLevel(0);
    ASSERT_TRUE(user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Wheel"));
    ASSERT_TRUE(user.CtrlClickName(ListPage(), IDC_COMPONENT_LIST, L"Body"));
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    ip->UseTool(Tool::Select);
    EXPECT_TRUE(user.ClickViewport(Nowhere()));
    ASSERT_EQ(Selected(*cart), Indices{});
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_EQ(Selected(*cart), (Indices{0, 3}));
    EXPECT_EQ(SelectedNames(), (std::vector<std::wstring>{L"Wheel", L"Body"}));
    EXPECT_TRUE(Enabled(IDC_EXTRACT));
    EXPECT_FALSE(Enabled(IDC_RENAME));
}

}  // namespace
}  // namespace uitest
