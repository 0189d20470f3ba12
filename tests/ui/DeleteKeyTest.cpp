#include "ui/PanelFixture.h"

#include "host/app/IObjParam.h"
#include "host/refs/Hold.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"

#include <gtest/gtest.h>

namespace uitest {
namespace {

using Strings = std::vector<std::wstring>;
using Ints = std::vector<int>;

class DeleteKeyTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
        Open(*cart);
    }
    Ints Present() {
        Ints present;
        for (int i = 0; i < cart->NumRefCols(); ++i)
            if (cart->GetReference(1 + 2 * i)) present.push_back(i);
        return present;
    }
};

// Delete removes every selected component, the hidden one too, as one undo
// entry "Delete Component"; undo and redo bring the components and the list
// back and forth.
TEST_F(DeleteKeyTest, RemovesEverySelectedComponentAsOneEntry) {
    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Axle");
    cart->SelectOp(4, 1);  // the hidden Spare, selected in the viewport
    const int entries = theHold.NumUndoEntries();
    const int redraws = GetCOREInterface()->RedrawCount();

    user.PressDelete();
    EXPECT_EQ(Present(), (Ints{0, 2, 3}));
    EXPECT_EQ(Selected(*cart), Ints{});
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Body"}));
    EXPECT_FALSE(Enabled(IDC_EXTRACT));
    EXPECT_EQ(theHold.NumUndoEntries(), entries + 1);
    EXPECT_EQ(theHold.UndoName(0), L"Delete Component");
    EXPECT_GT(GetCOREInterface()->RedrawCount(), redraws);

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Present(), (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(Selected(*cart), (Ints{1, 4}));
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));
    EXPECT_EQ(SelectedNames(), Strings{L"Axle"});

    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Present(), (Ints{0, 2, 3}));
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Body"}));
    EXPECT_EQ(SelectedNames(), Strings{});
}

// With nothing selected the key removes nothing.
TEST_F(DeleteKeyTest, NothingSelectedRemovesNothing) {
    user.PressDelete();
    EXPECT_EQ(Present(), (Ints{0, 1, 2, 3, 4}));
}

// While "Adjust Geometry" is on every component is selected for the mode,
// not by the person: the key removes nothing then.
TEST_F(DeleteKeyTest, NothingWhileAdjustingGeometry) {
    cart->SelectOp(1, 1);
    GetEditingInterface()->SetCurEditObject(cart);
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    const int entries = theHold.NumUndoEntries();
    user.PressDelete();
    EXPECT_EQ(Present(), (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(theHold.NumUndoEntries(), entries);
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    user.PressDelete();  // the person's own selection again
    EXPECT_EQ(Present(), (Ints{0, 2, 3, 4}));
    GetEditingInterface()->SetCurEditObject(nullptr);
}

// The key reaches a composite only while its parameters are open.
TEST_F(DeleteKeyTest, OnlyWhileTheParametersAreOpen) {
    EXPECT_EQ(GetEditingInterface()->DeleteUserCount(), 1);
    cart->SelectOp(0, 1);
    Close(*cart, 0);
    EXPECT_EQ(GetEditingInterface()->DeleteUserCount(), 0);
    user.PressDelete();
    EXPECT_EQ(Present(), (Ints{0, 1, 2, 3, 4}));

    // Another composite opened now gets the key, and only it.
    PanelComposite* other = MakeCart();
    Open(*other);
    other->SelectOp(3, 1);
    user.PressDelete();
    EXPECT_EQ(Present(), (Ints{0, 1, 2, 3, 4}));
    EXPECT_EQ(other->GetReference(1 + 2 * 3), nullptr);
    Close(*other, 1);
}

// A composite deleted while open leaves neither the key nor the pages
// pointing at it.
TEST_F(DeleteKeyTest, DeletedWhileOpen) {
    SimpleComposite* doomed = MakeCart();
    Open(*doomed);
    doomed->SelectOp(0, 1);
    HWND page = ListPage();
    doomed->DeleteThis();
    EXPECT_EQ(GetEditingInterface()->DeleteUserCount(), 0);
    EXPECT_EQ(GetWindowLongPtr(page, GWLP_USERDATA), 0);
    const int entries = theHold.NumUndoEntries();
    user.PressDelete();
    user.ClickName(page, IDC_COMPONENT_LIST, L"Wheel");
    EXPECT_EQ(theHold.NumUndoEntries(), entries);
    EXPECT_EQ(SimpleComposite::ip, nullptr);  // its editing ended with it
}

}  // namespace
}  // namespace uitest
