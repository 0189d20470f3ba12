#include "ui/PanelFixture.h"

#include "host/app/IObjParam.h"
#include "host/objects/Primitives.h"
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

// Undo and redo of a removal of many components refill the list once each,
// after every record of the entry ran (not once per record, which made
// them quadratic); a lone selection record still refills it.
TEST_F(DeleteKeyTest, UndoAndRedoRefillTheListOnce) {
    constexpr int kMore = 1000;
    {
        // One refill for the thousand, not one each: a real list box takes
        // about a millisecond per item it is filled with.
        SimpleComposite::ListRefillBatch batch;
        for (int i = 0; i < kMore; ++i) AddPart(*cart, CreateBoxObject(1, 1, 1), L"More");
    }
    for (int i = 5; i < 5 + kMore; ++i) cart->SelectOp(i, 1);
    cart->SetupUI2();
    ASSERT_EQ(Names().size(), 3u + kMore);
    user.PressDelete();
    ASSERT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));

    int refills = cart->refills;
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(cart->refills, refills + 1);
    EXPECT_EQ(Names().size(), 3u + kMore);
    EXPECT_EQ(SelectedNames().size(), static_cast<std::size_t>(kMore));
    refills = cart->refills;
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(cart->refills, refills + 1);
    EXPECT_EQ(Names(), (Strings{L"Wheel", L"Axle", L"Body"}));

    theHold.Begin();
    cart->SelectOp(3, 1);
    theHold.Accept(L"Select Component");
    cart->SetupUI2();
    for (const bool undo : {true, false}) {
        refills = cart->refills;
        ASSERT_TRUE(undo ? theHold.Undo() : theHold.Redo());
        EXPECT_EQ(cart->refills, refills + 1);
        EXPECT_EQ(SelectedNames(), undo ? Strings{} : Strings{L"Body"});
    }
}

}  // namespace
}  // namespace uitest
