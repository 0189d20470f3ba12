#include "ui/PanelFixture.h"

#include "host/app/IObjParam.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "support/DisplayFixtures.h"
#include "ui/PickMember.h"

#include <gtest/gtest.h>

#include <functional>

namespace uitest {
namespace {

using scenetest::SameTM;
using scenetest::Solid;
using Strings = std::vector<std::wstring>;

// The cart (Wheel at x = -2, Axle, Body at x = 2) stands at y = -10 in a
// top view; a box Crate stands at (10, 5).
class AttachPickTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
        SetXFormPacket move(idTM, TransMatrix(Point3(0, -10, 0)));
        cartNode->GetTMController()->SetValue(0, &move);
        crate = MakeNode(CreateBoxObject(1, 1, 1), L"Crate", TransMatrix(Point3(10, 5, 0)));
        UseTopView(*ip->GetActiveViewExp());
        ip->SetCurEditObject(cart);  // as the panel does when it opens an object
        Open(*cart);
    }
    void TearDown() override {
        ip->SetCurEditObject(nullptr);
        ip->SetStdCommandMode(CID_OBJMOVE);
        ip->GetActiveViewExp()->ClearSubObjHitList();
        PanelTest::TearDown();
    }
    IPoint2 Pixel(const Point3& p) { return PixelOf(*ip->GetActiveViewExp(), p); }
    // On the top edge of a unit box standing at (x, y).
    IPoint2 BoxEdge(float x, float y) { return Pixel(Point3(x, y + 0.5f, 0)); }
    bool AttachPressed() {
        ICustButton* attach = GetICustButton(GetDlgItem(ListPage(), IDC_ATTACH));
        const bool pressed = attach && attach->IsChecked();
        ReleaseICustButton(attach);
        return pressed;
    }
    int Mode() { return ip->GetCommandMode()->ID(); }

    IObjParam* ip = GetEditingInterface();
    INode* crate = nullptr;
};

// Pressing "Attach" starts the pick with the button pressed; a click on a
// node attaches it where it stands, shows it in the list at once and ends
// the pick with the button released.
TEST_F(AttachPickTest, PickingANodeAttachesItAtOnce) {
    ASSERT_TRUE(user.Click(ListPage(), IDC_ATTACH));
    EXPECT_EQ(Mode(), CID_STDPICK);
    EXPECT_TRUE(AttachPressed());
    EXPECT_TRUE(user.ClickViewport(BoxEdge(10, 5)));
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body", L"Crate"}));
    EXPECT_FALSE(TheScene().Contains(crate));
    EXPECT_TRUE(SameTM(PartTM(*cart, 5), TransMatrix(Point3(10, 15, 0))));  // relative to the cart
    EXPECT_EQ(Mode(), CID_OBJMOVE);
    EXPECT_FALSE(AttachPressed());
    // One entry undoes the attach.
    theHold.Undo();
    EXPECT_TRUE(TheScene().Contains(crate));
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));
}

// A node that depends on the cart is not offered, though the click is on it:
// the cart's own node, and a node whose object holds the cart.
TEST_F(AttachPickTest, NodesThatDependOnTheCompositeCannotBePicked) {
    auto* wagon = new SimpleComposite();
    AddPart(*wagon, cart, L"Cart inside");
    INode* wagonNode = MakeNode(wagon, L"Wagon", TransMatrix(Point3(0, 20, 0)));
    struct Case {
        INode* node;
        IPoint2 pixel;  // a wheel's edge
    } cases[] = {{cartNode, BoxEdge(-2, -10)}, {wagonNode, BoxEdge(-2, 20)}};
    ASSERT_TRUE(user.Click(ListPage(), IDC_ATTACH));
    for (const Case& c : cases) {
        IPoint2 pixel = c.pixel;
        EXPECT_EQ(ip->PickNode(ip->GetActiveViewportWindow(), pixel), c.node) << "the click is on the node";
        EXPECT_FALSE(user.ClickViewport(c.pixel));
        EXPECT_EQ(cart->NumRefCols(), 5);
        EXPECT_EQ(Mode(), CID_STDPICK);
        EXPECT_TRUE(AttachPressed());
    }
    // An independent node still is.
    EXPECT_TRUE(user.ClickViewport(BoxEdge(10, 5)));
    EXPECT_EQ(cart->NumRefCols(), 6);
}

// Each way of ending the pick releases the button and returns the host to
// its standard mode without attaching.
TEST_F(AttachPickTest, EndingThePickWithoutAttaching) {
    const std::function<void()> ends[] = {
        [&] { EXPECT_TRUE(user.RightClickViewport(BoxEdge(10, 5))); },
        [&] { EXPECT_TRUE(user.Click(ListPage(), IDC_ATTACH)); },
        [&] { Close(*cart, 0); },  // the pages stay for the next object
        [&] { Close(*cart, 1); },
    };
    for (const auto& end : ends) {
        if (!SimpleComposite::ip) Open(*cart);
        ASSERT_TRUE(user.Click(ListPage(), IDC_ATTACH));
        ASSERT_EQ(Mode(), CID_STDPICK);
        end();
        EXPECT_EQ(Mode(), CID_OBJMOVE);
        if (ListPage()) {
            cart->BeginEditParams(ip, 0);
            EXPECT_FALSE(AttachPressed());
        }
        EXPECT_FALSE(user.ClickViewport(BoxEdge(10, 5)));
        EXPECT_EQ(cart->NumRefCols(), 5);
    }
}

// "Adjust Geometry" takes the "Attach" button for its run, so pressing it
// while the pick runs ends the pick: no node gets attached in the mode.
TEST_F(AttachPickTest, AdjustGeometryEndsThePick) {
    ASSERT_TRUE(user.Click(ListPage(), IDC_ATTACH));
    ASSERT_EQ(Mode(), CID_STDPICK);
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_NE(Mode(), CID_STDPICK);
    EXPECT_FALSE(AttachPressed());
    EXPECT_FALSE(user.ClickViewport(BoxEdge(10, 5)));
    EXPECT_EQ(cart->NumRefCols(), 5);
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    ip->SetSubObjectLevel(0);
}

// The cart deleted while the pick runs (its node deleted outside any hold)
// ends the pick: the host is back at its standard mode, the pick member
// names no composite, and a click on the crate attaches it nowhere.
TEST_F(AttachPickTest, CompositeDeletedWhileThePickRuns) {
    ASSERT_TRUE(user.Click(ListPage(), IDC_ATTACH));
    ASSERT_EQ(Mode(), CID_STDPICK);
    ASSERT_TRUE(TheScene().DeleteNode(cartNode));
    cart = nullptr;
    EXPECT_EQ(Mode(), CID_OBJMOVE);
    EXPECT_EQ(pickMember.attachTo, nullptr);
    EXPECT_FALSE(AttachPressed());
    EXPECT_FALSE(user.ClickViewport(BoxEdge(10, 5)));
    EXPECT_TRUE(TheScene().Contains(crate));
    // The kept page's button starts no pick for the deleted cart.
    user.Click(ListPage(), IDC_ATTACH);
    EXPECT_EQ(Mode(), CID_OBJMOVE);
}

// Objects the filter takes, and those it refuses: besides not converting to
// a mesh or a spline, world-space objects and particle systems.
class Bound : public GeomObject {
public:
    Bound(bool worldSpace, bool particles) : ws(worldSpace), ps(particles) {}
    BOOL IsWorldSpaceObject() override { return ws; }
    BOOL IsParticleSystem() override { return ps; }
    int CanConvertToType(Class_ID id) override { return id == triObjectClassID; }
    bool ws, ps;
};

TEST_F(AttachPickTest, FilterTakesGeometryAndShapesOnly) {
    struct Case {
        const wchar_t* what;
        Object* object;
        BOOL taken;
    } cases[] = {
        {L"box", CreateBoxObject(1, 1, 1), 1},
        {L"circle", CreateCircleShape(1), 1},
        {L"mesh-convertible geometry", new Bound(false, false), 1},
        {L"world-space object", new Bound(true, false), 0},
        {L"particle system", new Bound(false, true), 0},
        {L"geometry that converts to nothing", new Solid(), 0},
        {L"no object", nullptr, 0},
    };
    pickMember.attachTo = cart;
    for (const Case& c : cases) {
        INode* node = MakeNode(c.object, c.what);
        EXPECT_EQ(pickMember.Filter(node), c.taken) << c.what;
    }
    EXPECT_EQ(pickMember.Filter(nullptr), 0);
    // A composite and a leaf answer neither predicate.
    EXPECT_FALSE(cart->IsWorldSpaceObject() || cart->IsParticleSystem());
}

}  // namespace
}  // namespace uitest
