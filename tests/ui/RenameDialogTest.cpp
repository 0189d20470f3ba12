#include "ui/PanelFixture.h"

#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/windows/DialogScript.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "support/NativeActivationQuery.h"
#include "ui/RenameComponentDialog.h"

#include <gtest/gtest.h>

using tavlo::RenameComponentDialog;

namespace uitest {
namespace {

using Strings = std::vector<std::wstring>;

class RenameDialogTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
        Open(*cart);
        user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Axle");
    }
};

// The dialog shows the selected component's name with the edit box focused,
// centred over the page, with the arrow cursor.
TEST_F(RenameDialogTest, ShowsTheCurrentNameFocused) {
    std::wstring shown;
    bool focused = false;
    bool busy = true;
    user.WillLook([&](HWND dialog) {
        HWND edit = GetDlgItem(dialog, IDC_COMPONENT_NAME);
        wchar_t text[64];
        GetWindowText(edit, text, 64);
        shown = text;
        focused = GetFocus() == edit;
        busy = GetCursor() != LoadArrowCursor();
    });
    user.WillClick(IDCANCEL);
    ASSERT_TRUE(user.Click(ListPage(), IDC_RENAME));
    EXPECT_EQ(shown, L"Axle");
    EXPECT_TRUE(focused);
    EXPECT_FALSE(busy);
}

#ifdef _WIN32
// The dialog is open inside the activation context of the library's own
// manifest, and nothing is active once it has closed.
TEST_F(RenameDialogTest, OpenInTheLibrarysActivationContext) {
    ActiveContext inside;
    user.WillLook([&](HWND) { inside = QueryActiveContext(); });
    user.WillClick(IDCANCEL);
    ASSERT_TRUE(user.Click(ListPage(), IDC_RENAME));
    EXPECT_NE(inside.rootAssembly.find(L"Tavlo.SimpleComposite"), std::wstring::npos) << inside.rootAssembly;
    EXPECT_EQ(QueryActiveContext().handle, nullptr);
}
#endif

// What the person types decides the outcome; a rename puts no undo record and
// the list is refilled only after a rename.
TEST_F(RenameDialogTest, OutcomesOfOk) {
    const struct {
        const wchar_t* typed;
        const wchar_t* name;  // component 1 afterwards
        bool refilled;
        Strings list;
    } cases[] = {
        {L"Axle", L"Axle", false, {L"Wheel", L"Axle", L"Body"}},    // same name: result 0
        {L"Shaft", L"Shaft", true, {L"Wheel", L"Shaft", L"Body"}},  // a new name
        {L"Wheel", L"Wheel", true, {L"Wheel", L"Wheel", L"Body"}},  // names need not be unique
    };
    for (const auto& c : cases) {
        cart->SetOpName(1, L"Axle");
        cart->SetupUI2();
        const int refills = cart->refills;
        const int entries = theHold.NumUndoEntries();
        user.WillType(IDC_COMPONENT_NAME, c.typed);
        user.WillPressEnter();
        ASSERT_TRUE(user.Click(ListPage(), IDC_RENAME)) << c.typed;
        EXPECT_EQ(cart->GetOpName(1), c.name) << c.typed;
        EXPECT_EQ(cart->refills > refills, c.refilled) << c.typed;
        EXPECT_EQ(Names(), c.list) << c.typed;
        EXPECT_EQ(theHold.NumUndoEntries(), entries) << c.typed;
    }
}

// An empty box is refused: OK leaves the dialog open, and the person can
// then type a name or cancel; the name read on an earlier OK is not reused.
TEST_F(RenameDialogTest, AnEmptyNameIsRefused) {
    user.WillType(IDC_COMPONENT_NAME, L"Shaft");
    user.WillPressEnter();
    user.Click(ListPage(), IDC_RENAME);
    ASSERT_EQ(cart->GetOpName(1), L"Shaft");

    user.ClickName(ListPage(), IDC_COMPONENT_LIST, L"Body");
    bool stillOpen = false;
    user.WillType(IDC_COMPONENT_NAME, L"");
    user.WillPressEnter();
    user.WillLook([&](HWND dialog) { stillOpen = IsWindow(dialog) != 0; });
    user.WillClick(IDCANCEL);
    user.Click(ListPage(), IDC_RENAME);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(cart->GetOpName(3), L"Body");

    user.WillType(IDC_COMPONENT_NAME, L"");
    user.WillClick(IDOK);
    user.WillType(IDC_COMPONENT_NAME, L"Frame");
    user.WillClick(IDOK);
    user.Click(ListPage(), IDC_RENAME);
    EXPECT_EQ(cart->GetOpName(3), L"Frame");
    EXPECT_EQ(DialogScript::Pending(), 0);
}

// Cancel and the close box change nothing.
TEST_F(RenameDialogTest, CancelChangesNothing) {
    for (bool closeBox : {false, true}) {
        user.WillType(IDC_COMPONENT_NAME, L"Shaft");
        if (closeBox)
            DialogScript::QueueCloseBox();
        else
            user.WillPressEscape();
        user.Click(ListPage(), IDC_RENAME);
        EXPECT_EQ(cart->GetOpName(1), L"Axle");
    }
}

// Without exactly one visible selected component the dialog closes at once.
// A person cannot get there ("Rename..." is disabled), a plug-in can.
TEST_F(RenameDialogTest, NeedsExactlyOneVisibleSelectedComponent) {
    cart->SelectOp(1, 0);
    EXPECT_EQ(RenameComponentDialog::Run(ListPage(), cart), 0);
    cart->SelectOp(0, 1);
    cart->SelectOp(3, 1);
    EXPECT_EQ(RenameComponentDialog::Run(ListPage(), cart), 0);
    // A selected hidden component does not count.
    cart->SelectOp(3, 0);
    cart->SelectOp(4, 1);
    user.WillType(IDC_COMPONENT_NAME, L"Hub");
    user.WillPressEnter();
    EXPECT_EQ(RenameComponentDialog::Run(ListPage(), cart), 1);
    EXPECT_EQ(cart->GetOpName(0), L"Hub");
    EXPECT_EQ(cart->GetOpName(4), L"Spare");
}

// A column a plug-in filled through the references alone has no name entry
// yet: the dialog starts from an empty name and the rename gives it one.
TEST_F(RenameDialogTest, AColumnWithoutANameEntryGetsOne) {
    cart->SelectOp(1, 0);
    const int at = cart->NumRefCols();
    cart->ReplaceReference(1 + 2 * at, new scenetest::Solid());
    cart->ReplaceReference(2 + 2 * at, NewDefaultMatrix3Controller());
    cart->SelectOp(at, 1);
    std::wstring shown = L"?";
    user.WillLook([&](HWND dialog) {
        wchar_t text[64];
        GetWindowText(GetDlgItem(dialog, IDC_COMPONENT_NAME), text, 64);
        shown = text;
    });
    user.WillType(IDC_COMPONENT_NAME, L"Trailer");
    user.WillPressEnter();
    EXPECT_EQ(RenameComponentDialog::Run(ListPage(), cart), 1);
    EXPECT_EQ(shown, L"");
    EXPECT_EQ(cart->GetOpName(at), L"Trailer");
}

}  // namespace
}  // namespace uitest
