#include "ui/PanelFixture.h"

#include "host/app/CommandMode.h"
#include "host/app/IObjParam.h"
#include "host/app/PickModeCallback.h"
#include "host/refs/Hold.h"
#include "host/refs/Reference.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/CloneOptionsDialog.h"

#include <gtest/gtest.h>

using tavlo::CloneOptionsDialog;

namespace uitest {
namespace {

using scenetest::Watcher;
using Strings = std::vector<std::wstring>;

class EditParamsTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
    }
    static Strings Titles() {
        Strings titles;
        for (const auto& page : GetEditingInterface()->GetCommandPanel().Pages()) titles.push_back(page.title);
        return titles;
    }
};

// Opening adds the two pages in order, tells the dependents and turns the
// end result off; closing with bit 0 deletes them and tells the dependents.
TEST_F(EditParamsTest, OpenAndCloseWithTheRemoveFlag) {
    Watcher watcher(cart);
    Open(*cart);
    EXPECT_EQ(Titles(), (Strings{L"MorvaBlock Parameters", L"Components"}));
    for (const auto& page : GetEditingInterface()->GetCommandPanel().Pages())
        EXPECT_EQ(page.category, ROLLUP_CAT_STANDARD);
    EXPECT_EQ(SimpleComposite::ip, GetEditingInterface());
    EXPECT_EQ(watcher.Count(REFMSG_BEGIN_EDIT, PART_ALL), 1);
    EXPECT_FALSE(GetEditingInterface()->IsEndResultShown());
    EXPECT_EQ(Names().size(), 3u);

    Close(*cart, 1);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(ListPage(), nullptr);
    EXPECT_EQ(PivotPage(), nullptr);
    EXPECT_EQ(SimpleComposite::ip, nullptr);
    EXPECT_EQ(watcher.Count(REFMSG_END_EDIT, PART_ALL), 1);
    EXPECT_TRUE(GetEditingInterface()->IsEndResultShown());
}

// Pages kept by a close without bit 0 belong to no composite: they ignore a
// person's clicks until the next composite opened re-uses them.
TEST_F(EditParamsTest, KeptPagesIgnoreInputUntilReused) {
    Open(*cart);
    HWND list = ListPage();
    HWND pivot = PivotPage();
    Close(*cart, 0);
    EXPECT_EQ(Titles().size(), 2u);
    EXPECT_EQ(GetWindowLongPtr(list, GWLP_USERDATA), 0);
    const int entries = theHold.NumUndoEntries();
    user.ClickName(list, IDC_COMPONENT_LIST, L"Wheel");
    user.Click(list, IDC_RENAME);  // no dialog opens: nothing is queued for one
    EXPECT_EQ(theHold.NumUndoEntries(), entries);
    EXPECT_TRUE(PanelTest::Selected(*cart).empty());

    PanelComposite* other = MakeCart();
    other->SetOpName(0, L"Hub");
    Open(*other);
    EXPECT_EQ(ListPage(), list);
    EXPECT_EQ(PivotPage(), pivot);
    EXPECT_EQ(Titles().size(), 2u);
    EXPECT_EQ(Names(), (Strings{L"Hub", L"Axle", L"Body"}));
    user.ClickName(list, IDC_COMPONENT_LIST, L"Hub");
    EXPECT_TRUE(other->IsSubObjSelected(0));
    EXPECT_FALSE(cart->IsSubObjSelected(0));
    Close(*other, 1);
}

// Create mode makes no pages; only ip and the edited object are set.
TEST_F(EditParamsTest, CreateModeMakesNothing) {
    Watcher watcher(cart);
    Open(*cart, 1);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(SimpleComposite::ip, GetEditingInterface());
    EXPECT_EQ(GetEditingInterface()->DeleteUserCount(), 0);
    Close(*cart, 1);
    EXPECT_EQ(SimpleComposite::ip, nullptr);
    EXPECT_EQ(watcher.Count(REFMSG_END_EDIT, PART_ALL), 0);
}

// Deleting the list page while the pick mode runs returns the host to its
// standard command mode.
TEST_F(EditParamsTest, DeletingTheListPageEndsThePickMode) {
    struct : PickModeCallback {
        BOOL HitTest(IObjParam*, HWND, ViewExp*, IPoint2, int) override { return 0; }
        BOOL Pick(IObjParam*, ViewExp*) override { return 0; }
    } picker;
    Open(*cart);
    GetEditingInterface()->SetPickMode(&picker);
    ASSERT_EQ(GetEditingInterface()->GetCommandMode()->ID(), CID_STDPICK);
    Close(*cart, 1);
    EXPECT_EQ(GetEditingInterface()->GetCommandMode()->ID(), CID_OBJMOVE);
}

// The clone dialog over the list page: the panel holding it takes no input meanwhile.
TEST_F(EditParamsTest, CloneDialogOverTheListPage) {
    Open(*cart);
    // Opened over the page, the dialog belongs to the page's top-level
    // window, the panel, which takes no input meanwhile; the page itself
    // stays enabled.
    HWND owner = nullptr;
    bool ownerEnabled = true;
    bool pageEnabled = false;
    user.WillLook([&](HWND dialog) {
        owner = GetParent(dialog);
        ownerEnabled = IsWindowEnabled(owner) != 0;
        pageEnabled = IsWindowEnabled(ListPage()) != 0;
    });
    user.WillPressEnter();
    EXPECT_EQ(CloneOptionsDialog::Run(ListPage()), CloneOptionsDialog::kCopy);
    EXPECT_EQ(owner, GetParent(ListPage()));
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(pageEnabled);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
}  // namespace uitest
