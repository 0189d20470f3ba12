#include "ui/PanelFixture.h"

#include "host/app/CommandMode.h"
#include "host/app/IObjParam.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/graphics/UIColors.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/ColorManager.h"
#include "host/windows/CustomButton.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace uitest {
namespace {

using Strings = std::vector<std::wstring>;
using Ints = std::vector<int>;

class ComponentListTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
        Open(*cart);
    }
    // How many of the cart's drawn lines have the sub-object selection colour.
    int SelectedLines() {
        ViewExp view(200, 200);
        cart->subObjLevel = 1;
        cart->Display(0, cartNode, &view, DISP_SUBOBJECT);
        int count = 0;
        for (const DrawnLine& line : view.getGW()->DrawnLines())
            count += line.color == GetUIColor(COLOR_SUBSELECTION) ? 1 : 0;
        return count;
    }
};

// The list holds the visible, named components in index order with their
// indices as item data, so positions and indices differ after a gap; it is
// wide enough for the widest name.
TEST_F(ComponentListTest, ListsVisibleNamedComponentsWithTheirIndices) {
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));
    EXPECT_EQ(ItemData(), (Ints{0, 1, 3}));
    HWND list = GetDlgItem(ListPage(), IDC_COMPONENT_LIST);
    HDC dc = GetDC(list);
    const int widest = DLGetTextExtent(dc, L"Wheel").cx;
    ReleaseDC(list, dc);
    EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0), widest);
    // Nothing selected: neither "Rename..." nor "Extract"; "Attach" always.
    EXPECT_FALSE(Enabled(IDC_RENAME));
    EXPECT_FALSE(Enabled(IDC_EXTRACT));
    EXPECT_TRUE(Enabled(IDC_ATTACH));
}

// Clicking names selects components, the buttons follow the count and the
// viewport draws the selected components in the selection colour. Each click
// is one undo entry "Select Component".
TEST_F(ComponentListTest, ClickingNamesSelectsComponents) {
    const int redraws = GetCOREInterface()->RedrawCount();
    const int entries = theHold.NumUndoEntries();
    EXPECT_EQ(SelectedLines(), 0);
    const struct {
        const wchar_t* name;
        ListBox::Click how;
        Ints selected;
        bool rename, extract;
    } steps[] = {
        {L"Axle", ListBox::Click::Plain, {1}, true, true},         {L"Body", ListBox::Click::Ctrl, {1, 3}, false, true},
        {L"Wheel", ListBox::Click::Shift, {0, 1, 3}, false, true},  // from Body, the anchor, up to Wheel
        {L"Wheel", ListBox::Click::Ctrl, {1, 3}, false, true},     {L"Axle", ListBox::Click::Ctrl, {3}, true, true},
        {L"Body", ListBox::Click::Ctrl, {}, false, false},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(user.ClickName(ListPage(), IDC_COMPONENT_LIST, s.name, s.how)) << s.name;
        EXPECT_EQ(Selected(*cart), s.selected) << s.name;
        EXPECT_EQ(Enabled(IDC_RENAME), s.rename) << s.name;
        EXPECT_EQ(Enabled(IDC_EXTRACT), s.extract) << s.name;
        EXPECT_TRUE(Enabled(IDC_ATTACH));
        EXPECT_EQ(SelectedLines() > 0, !s.selected.empty()) << s.name;
    }
    EXPECT_EQ(theHold.NumUndoEntries(), entries + static_cast<int>(std::size(steps)));
    EXPECT_EQ(theHold.UndoName(0), L"Select Component");
    EXPECT_EQ(GetCOREInterface()->RedrawCount(), redraws + static_cast<int>(std::size(steps)));
    EXPECT_EQ(GetCOREInterface()->LastRedrawFlags(), REDRAW_NORMAL);

    // Undo brings the selection back and the list follows it.
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Selected(*cart), Ints{3});
    EXPECT_EQ(SelectedNames(), Strings{L"Body"});
    EXPECT_TRUE(Enabled(IDC_RENAME));
}

// A click that changes nothing is still recorded as "Select Component".
TEST_F(ComponentListTest, AClickThatChangesNothingIsStillAnEntry) {
    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Body");
    const int entries = theHold.NumUndoEntries();
    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Body");
    EXPECT_EQ(theHold.NumUndoEntries(), entries + 1);
    EXPECT_EQ(theHold.UndoName(0), L"Select Component");
    EXPECT_EQ(Selected(*cart), Ints{3});
}

// A selection made elsewhere (the viewport) shows in the list when refilled.
TEST_F(ComponentListTest, ListMirrorsTheCompositeSelection) {
    cart->SelectOp(3, 1);
    cart->SelectOp(4, 1);  // hidden: not listed, not counted
    cart->SetupUI2();
    EXPECT_EQ(SelectedNames(), Strings{L"Body"});
    EXPECT_TRUE(Enabled(IDC_RENAME));
}

// The hooks of a derived composite hide or disable the buttons; a person's
// click on a hidden or disabled button does nothing.
TEST_F(ComponentListTest, ButtonHooksHideAndDisable) {
    cart->hidden = 1 << SimpleComposite::kExtractButton;
    cart->disabled = 1 << SimpleComposite::kAttachButton;
    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Wheel");
    EXPECT_FALSE(Visible(IDC_EXTRACT));
    EXPECT_TRUE(Visible(IDC_ATTACH));
    EXPECT_FALSE(Enabled(IDC_ATTACH));
    EXPECT_TRUE(Enabled(IDC_RENAME));
    const int nodes = TheScene().NodeCount();
    EXPECT_FALSE(user.Click(ListPage(), IDC_EXTRACT));
    EXPECT_EQ(TheScene().NodeCount(), nodes);

    cart->hidden = 1 << SimpleComposite::kRenameButton;
    cart->disabled = 1 << SimpleComposite::kExtractButton;
    cart->SetupUI2();
    EXPECT_FALSE(Visible(IDC_RENAME));
    EXPECT_TRUE(Visible(IDC_EXTRACT));
    EXPECT_FALSE(Enabled(IDC_EXTRACT));
    EXPECT_TRUE(Enabled(IDC_ATTACH));
}

// "Extract" turns the selected components into nodes of their own, as one
// "Extract" entry; the list drops them.
TEST_F(ComponentListTest, ExtractButtonExtractsTheSelection) {
    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Wheel");
    const int nodes = TheScene().NodeCount();
    ASSERT_TRUE(user.Click(ListPage(), IDC_EXTRACT));
    EXPECT_EQ(TheScene().NodeCount(), nodes + 1);
    EXPECT_EQ(theHold.UndoName(0), L"Extract");
    EXPECT_EQ(Names(), (Strings{L"Axle", L"Body"}));
    EXPECT_FALSE(Enabled(IDC_EXTRACT));
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));
}

// "Extract" places the new node where the component stood in the world,
// through the cart's own node even when the node selected is another one.
TEST_F(ComponentListTest, ExtractPlacesThroughTheCartsNode) {
    SetXFormPacket move(idTM, TransMatrix(Point3(0, -10, 0)));
    cartNode->GetTMController()->SetValue(0, &move);
    INode* crate = MakeNode(CreateBoxObject(1, 1, 1), L"Crate");
    for (INode* first : {cartNode, crate}) {
        GetEditingInterface()->SelectNode(first);
        ASSERT_EQ(GetEditingInterface()->GetSelNode(0), first);
        user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Wheel");
        ASSERT_TRUE(user.Click(ListPage(), IDC_EXTRACT));
        INode* wheel = TheScene().FindNode(L"Wheel");
        ASSERT_NE(wheel, nullptr);
        EXPECT_TRUE(scenetest::SameTM(wheel->GetNodeTM(0), TransMatrix(Point3(-2, -10, 0))))
            << (first == crate ? "crate selected" : "cart selected");
        ASSERT_TRUE(theHold.Undo());
    }
}

// "Extract" of every component without undo deletes the cart's node, and
// so the cart, inside the click: its editing ends with it, the pages stay
// and point at nothing, and their next clicks reach no one.
TEST_F(ComponentListTest, ExtractingEverythingWithoutUndoDeletesTheCart) {
    cart->HideOp(4, 0);
    for (int i = 0; i < 5; ++i) cart->SelectOp(i, 1);
    cart->SetupUI2();
    theHold.Reset();  // nothing in the history keeps the cart
    theHold.Suspend();
    const int nodes = TheScene().NodeCount();
    const bool clicked = user.Click(ListPage(), IDC_EXTRACT);
    theHold.Resume();
    ASSERT_TRUE(clicked);
    cart = nullptr;
    EXPECT_FALSE(TheScene().Contains(cartNode));
    EXPECT_EQ(TheScene().NodeCount(), nodes - 1 + 5);
    EXPECT_EQ(SimpleComposite::ip, nullptr);
    ASSERT_NE(ListPage(), nullptr);
    EXPECT_EQ(GetWindowLongPtr(ListPage(), GWLP_USERDATA), 0);
    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Axle");
    user.Click(ListPage(), IDC_ATTACH);
    EXPECT_EQ(GetEditingInterface()->GetCommandMode()->ID(), CID_OBJMOVE);
}

// The attach and adjust buttons are check buttons in the highlight colour.
// "Adjust Geometry" switches the composite's relative pivot mode.
TEST_F(ComponentListTest, CheckButtonsOfThePages) {
    for (HWND button : {GetDlgItem(ListPage(), IDC_ATTACH), GetDlgItem(PivotPage(), IDC_ADJUST_GEOMETRY)}) {
        ASSERT_EQ(SendMessage(button, CBM_IDENTIFY, 0, 0), kCustomButtonMark);
        EXPECT_EQ(SendMessage(button, CBM_GETTYPE, 0, 0), CBT_CHECK);
        EXPECT_EQ(static_cast<COLORREF>(SendMessage(button, CBM_GETHIGHLIGHT, 0, 0)),
                  GetColorManager()->GetColor(COLOR_BUTTON_HIGHLIGHT));
    }
    EXPECT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    ICustButton* adjust = GetICustButton(GetDlgItem(PivotPage(), IDC_ADJUST_GEOMETRY));
    ASSERT_NE(adjust, nullptr);
    EXPECT_TRUE(adjust->IsChecked());
    ReleaseICustButton(adjust);
    // Pressed, it turns "Adjust Geometry" on; closing turns it off, and the
    // kept page does not turn it on again while it belongs to no composite.
    EXPECT_TRUE(SimpleComposite::insertPtAdjustActive);
    Close(*cart, 0);
    EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
    user.Click(PivotPage(), IDC_ADJUST_GEOMETRY);
    user.Click(PivotPage(), IDC_ADJUST_GEOMETRY);
    EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
}

// A refill asked of a composite that is not being edited leaves the list alone.
// A plug-in may fill its composite's rows through the references alone,
// which gives the new columns no name entry: they are listed as unnamed
// ones are (left out), and the list keeps working.
TEST_F(ComponentListTest, ColumnsWithoutANameEntryAreLeftOut) {
    const int at = cart->NumRefCols();
    cart->ReplaceReference(1 + 2 * at, new scenetest::Solid());
    cart->ReplaceReference(2 + 2 * at, NewDefaultMatrix3Controller());
    cart->SelectOp(at, 1);
    EXPECT_NO_THROW(cart->SetupUI2());
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));
    EXPECT_NO_THROW(cart->ClearSelection(1));
    EXPECT_FALSE(theHold.Holding());
    EXPECT_EQ(Selected(*cart), Ints{});
}

TEST_F(ComponentListTest, OnlyTheEditedCompositeFillsTheList) {
    PanelComposite* other = MakeCart();
    other->SetOpName(0, L"Other");
    other->SetupUI2();
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));
}

// Every change of which components there are refills the list,
// whatever made it: an object or a controller deleted outright while
// listed (the list went on showing its name, and a click on it selected a
// hole), a plug-in's own reference call making a hole, a plug-in's Add, the
// undo of that reference call (whose entry asks for no refill).
TEST_F(ComponentListTest, EveryChangeOfMembershipRefillsTheList) {
    const struct Case {
        const char* what;
        void (*change)(PanelComposite& cart);
        Strings names;
        Ints data;
    } cases[] = {
        {"object deleted", [](PanelComposite& c) { c.GetReference(0, 1)->DeleteMe(); }, {L"Wheel", L"Body"}, {0, 3}},
        {"controller deleted",
         [](PanelComposite& c) { c.GetReference(1, 1)->DeleteMe(); },
         {L"Wheel", L"Body"},
         {0, 3}},
        {"hole made",
         [](PanelComposite& c) { static_cast<IRefArray&>(c).DeleteReference(0, 1); },
         {L"Wheel", L"Body"},
         {0, 3}},
        {"component added",
         [](PanelComposite& c) { AddPart(c, CreateBoxObject(1, 1, 1), L"Seat"); },
         {L"Wheel", L"Axle", L"Body", L"Seat"},
         {0, 1, 3, 5}},
        {"a plug-in's hole undone",
         [](PanelComposite& c) {
             theHold.Begin();
             static_cast<IRefArray&>(c).DeleteReference(0, 1);
             theHold.Accept(L"Remove");
             c.SetupUI2();
             theHold.Undo();
         },
         {L"Wheel", L"Axle", L"Body"},
         {0, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Close(*cart, 0);
        cart = MakeCart();
        Open(*cart);
        c.change(*cart);
        EXPECT_EQ(Names(), c.names);
        EXPECT_EQ(ItemData(), c.data);
        EXPECT_TRUE(user.ClickName(ListPage(), IDC_COMPONENT_LIST, c.names.back().c_str()));
        EXPECT_EQ(Selected(*cart), Ints{c.data.back()});
    }
}

}  // namespace
}  // namespace uitest
