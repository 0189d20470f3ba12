#include "host/windows/ColorManager.h"
#include "host/windows/CustomButton.h"
#include "host/windows/DialogScript.h"
#include "host/windows/ICustButton.h"
#include "host/windows/ListBox.h"
#include "host/windows/UserInput.h"
#include "host/windows/WinApi.h"
#include "host/windows/Window.h"
#include "host/windows/WindowRegistry.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kTestDialog = 7;
constexpr int kPage = 8;
constexpr int kEdit = 10;
constexpr int kList = 11;
constexpr int kCheck = 12;
constexpr int kCustom = 13;

const DialogItemTemplate kItems[] = {
    {kEdit, WindowKind::Edit, L"", WS_TABSTOP, 4, 4, 40, 12},
    {IDOK, WindowKind::PushButton, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 20, 40, 14},
    {IDCANCEL, WindowKind::PushButton, L"Cancel", WS_TABSTOP, 50, 20, 40, 14},
    {kList, WindowKind::ListBox, L"", LBS_EXTENDEDSEL | LBS_NOTIFY, 4, 40, 80, 40},
    {kCheck, WindowKind::CheckBox, L"Check", BS_AUTOCHECKBOX, 4, 84, 40, 10},
    {kCustom, WindowKind::CustomButton, L"Custom", 0, 50, 84, 40, 10},
};
const DialogTemplate kTemplates[] = {
    {kTestDialog, L"Test", WS_POPUP | WS_CAPTION | WS_SYSMENU, 100, 100, L"MS Sans Serif", 8, kItems,
     std::size(kItems)},
    {kPage, L"", WS_CHILD, 100, 100, L"MS Sans Serif", 8, kItems, std::size(kItems)},
};

// A module handle is only a key to the window model.
HINSTANCE TestModule() {
    static int module;
    return reinterpret_cast<HINSTANCE>(&module);
}

// What the test procedure saw, and what it does on OK.
struct Seen {
    std::vector<UINT> messages;
    std::vector<WPARAM> commands;
    std::wstring editText;
    HINSTANCE context = nullptr;
    bool endInInit = false;
};
Seen* seen = nullptr;

INT_PTR TestProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    seen->messages.push_back(msg);
    if (msg == WM_INITDIALOG) {
        seen->context = ActiveActivationContext();
        if (seen->endInInit) EndDialog(hWnd, 5);
        return 1;
    }
    if (msg != WM_COMMAND) return 0;
    seen->commands.push_back(wParam);
    if (LOWORD(wParam) == IDOK) {
        wchar_t buffer[64];
        GetWindowText(GetDlgItem(hWnd, kEdit), buffer, 64);
        seen->editText = buffer;
        EndDialog(hWnd, 42);
        return 1;
    }
    // Escape and the close box are not answered: the dialog stays.
    return 0;
}

class WindowModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDialogTemplates(TestModule(), kTemplates, std::size(kTemplates));
        DialogScript::Reset();
        seen = &record;
        windowsBefore = WindowRegistry::Count();
    }
    void TearDown() override {
        UnregisterDialogTemplates(TestModule());
        DialogScript::Reset();
        EXPECT_EQ(WindowRegistry::Count(), windowsBefore);
        seen = nullptr;
    }
    Seen record;
    int windowsBefore = 0;
};

// The modal call runs the queued steps in order and answers EndDialog's result.
TEST_F(WindowModelTest, ModalDialogRunsTheScriptUntilEndDialog) {
    DialogScript::QueueType(kEdit, L"typed");
    DialogScript::QueueEscape();
    DialogScript::QueueCloseBox();
    DialogScript::QueueEnter();
    DialogScript::QueueEscape();  // left over: the dialog ended before it
    EXPECT_EQ(RunTemplateDialog(TestModule(), kTestDialog, nullptr, &TestProc, 0), 42);
    EXPECT_EQ(record.editText, L"typed");
    // The edit box, the first tab stop, has the focus from the start and
    // loses it as the dialog goes; typing updates, then changes it. Escape
    // and the unanswered close box both gave IDCANCEL; Enter gave IDOK.
    const std::vector<WPARAM> commands = {MAKEWPARAM(kEdit, EN_SETFOCUS),   MAKEWPARAM(kEdit, EN_UPDATE),
                                          MAKEWPARAM(kEdit, EN_CHANGE),     MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                          MAKEWPARAM(IDCANCEL, BN_CLICKED), MAKEWPARAM(IDOK, BN_CLICKED),
                                          MAKEWPARAM(kEdit, EN_KILLFOCUS)};
    EXPECT_EQ(record.commands, commands);
    const auto init = std::find(record.messages.begin(), record.messages.end(), WM_INITDIALOG);
    EXPECT_LT(init, std::find(record.messages.begin(), record.messages.end(), WM_COMMAND));
    // WM_DESTROY, then WM_NCDESTROY is the last message.
    ASSERT_GE(record.messages.size(), 2u);
    EXPECT_EQ(record.messages[record.messages.size() - 2], WM_DESTROY);
    EXPECT_EQ(record.messages.back(), WM_NCDESTROY);
    EXPECT_EQ(DialogScript::Pending(), 1);
    EXPECT_TRUE(DialogScript::Failures().empty());
}

// With nothing left to do and the dialog still open, the call fails and says
// so instead of waiting; the dialog is gone afterwards.
TEST_F(WindowModelTest, ModalDialogFailsWhenTheScriptRunsDry) {
    DialogScript::QueueEscape();
    EXPECT_EQ(RunTemplateDialog(TestModule(), kTestDialog, nullptr, &TestProc, 0), -1);
    ASSERT_EQ(DialogScript::Failures().size(), 1u);
    EXPECT_NE(DialogScript::Failures()[0].find(L"\"Test\" is still open"), std::wstring::npos);
    EXPECT_EQ(record.messages.back(), WM_NCDESTROY);
}

TEST_F(WindowModelTest, ModalDialogFailsForAnUnknownTemplate) {
    EXPECT_EQ(RunTemplateDialog(TestModule(), 999, nullptr, &TestProc, 0), -1);
    EXPECT_EQ(RunTemplateDialog(nullptr, kTestDialog, nullptr, &TestProc, 0), -1);
    EXPECT_EQ(DialogScript::Failures().size(), 2u);
    EXPECT_TRUE(record.messages.empty());
}

// EndDialog during WM_INITDIALOG ends the dialog before any step is taken.
TEST_F(WindowModelTest, EndDialogInInitTakesNoSteps) {
    record.endInInit = true;
    DialogScript::QueueEnter();
    EXPECT_EQ(RunTemplateDialog(TestModule(), kTestDialog, nullptr, &TestProc, 0), 5);
    EXPECT_EQ(DialogScript::Pending(), 1);
}

// The owner takes no input while the dialog is open; the isolation-aware
// form has the module's activation context active only meanwhile.
TEST_F(WindowModelTest, OwnerDisabledAndContextActiveDuringTheDialog) {
    HWND owner = CreateTemplateDialog(TestModule(), kPage, nullptr, nullptr, 0);
    ASSERT_TRUE(owner);
    bool ownerEnabledInside = true;
    struct Probe {
        static INT_PTR Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
            if (msg == WM_INITDIALOG) *reinterpret_cast<bool*>(lParam) = IsWindowEnabled(GetParent(hWnd)) != 0;
            return TestProc(hWnd, msg, wParam, lParam);
        }
    };
    DialogScript::QueueEnter();
    EXPECT_EQ(IsolationAwareDialogBoxParam(TestModule(), kTestDialog, owner, &Probe::Proc,
                                           reinterpret_cast<LPARAM>(&ownerEnabledInside)),
              42);
    EXPECT_FALSE(ownerEnabledInside);
    EXPECT_EQ(record.context, TestModule());
    EXPECT_EQ(ActiveActivationContext(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

// List box messages answer as the platform's do, LB_ERR for a bad index.
TEST_F(WindowModelTest, ListBoxMessages) {
    HWND page = CreateTemplateDialog(TestModule(), kPage, nullptr, nullptr, 0);
    HWND list = GetDlgItem(page, kList);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"b")), 0);
    EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"a")), 1);  // not sorted
    EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, 17), 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), 17);
    EXPECT_EQ(SendMessage(list, LB_SETSEL, 1, 1), 0);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 1);
    EXPECT_EQ(SendMessage(list, LB_GETSEL, 0, 0), 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 2);
    const struct {
        UINT msg;
        WPARAM w;
        LPARAM l;
    } bad[] = {{LB_GETITEMDATA, 2, 0}, {LB_SETITEMDATA, 5, 1}, {LB_GETSEL, 2, 0},
               {LB_SETSEL, 1, 2},      {LB_GETTEXTLEN, 9, 0},  {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), 0}};
    for (const auto& c : bad) EXPECT_EQ(SendMessage(list, c.msg, c.w, c.l), LB_ERR) << c.msg;
    SendMessage(list, LB_SETHORIZONTALEXTENT, 120, 0);
    EXPECT_EQ(SendMessage(list, LB_GETHORIZONTALEXTENT, 0, 0), 120);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    // An exact search ignores case: "B" finds "b", the first; searching after
    // item 0 it finds "B"; after "B" it wraps round to "b".
    for (const wchar_t* name : {L"b", L"a", L"B"}) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    const struct {
        WPARAM after;
        const wchar_t* name;
        LRESULT found;
    } searches[] = {{static_cast<WPARAM>(-1), L"B", 0}, {0, L"B", 2}, {2, L"b", 0}, {0, L"A", 1}};
    for (const auto& c : searches)
        EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, c.after, reinterpret_cast<LPARAM>(c.name)), c.found) << c.name;
    // A stale handle answers nothing.
    DestroyWindow(page);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindow(list));
}

// Click, ctrl-click and shift-click select as a person's mouse does, and
// every click tells the owner LBN_SELCHANGE.
TEST_F(WindowModelTest, ListBoxExtendedSelectionByClicks) {
    HWND page = CreateTemplateDialog(TestModule(), kPage, nullptr, &TestProc, 0);
    HWND list = GetDlgItem(page, kList);
    for (const wchar_t* name : {L"a", L"b", L"c", L"d", L"e"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    auto selection = [&] {
        std::wstring s;
        for (int i = 0; i < 5; ++i) s += SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) ? L'x' : L'.';
        return s;
    };
    using C = ListBox::Click;
    const struct {
        const wchar_t* name;
        C how;
        const wchar_t* after;
    } steps[] = {
        {L"b", C::Plain, L".x..."}, {L"d", C::Ctrl, L".x.x."},  {L"b", C::Ctrl, L"...x."},
        {L"a", C::Shift, L"xx..."}, {L"e", C::Plain, L"....x"}, {L"c", C::Shift, L"..xxx"},
    };
    for (const auto& s : steps) {
        EXPECT_TRUE(UserInput::ClickListName(list, s.name, s.how));
        EXPECT_EQ(selection(), s.after) << s.name;
    }
    EXPECT_FALSE(UserInput::ClickListName(list, L"missing", C::Plain));
    // The first click takes the focus from the edit box, the page's first
    // tab stop; the list keeps it until the page goes.
    std::vector<WPARAM> commands = {MAKEWPARAM(kEdit, EN_SETFOCUS), MAKEWPARAM(kEdit, EN_KILLFOCUS),
                                    MAKEWPARAM(kList, LBN_SETFOCUS)};
    commands.insert(commands.end(), std::size(steps), MAKEWPARAM(kList, LBN_SELCHANGE));
    EXPECT_EQ(record.commands, commands);
    DestroyWindow(page);
    EXPECT_EQ(record.commands.back(), MAKEWPARAM(kList, LBN_KILLFOCUS));
}

// A disabled or hidden control (or one on a hidden page) ignores a click.
TEST_F(WindowModelTest, DisabledOrHiddenControlsIgnoreClicks) {
    HWND page = CreateTemplateDialog(TestModule(), kPage, nullptr, &TestProc, 0);
    HWND check = GetDlgItem(page, kCheck);
    EXPECT_TRUE(UserInput::Click(check));
    EXPECT_EQ(IsDlgButtonChecked(page, kCheck), BST_CHECKED);
    EnableWindow(check, 0);
    EXPECT_FALSE(UserInput::Click(check));
    EnableWindow(check, 1);
    ShowWindow(page, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(check));
    EXPECT_FALSE(UserInput::Click(check));
    ShowWindow(page, SW_SHOWNA);
    ShowWindow(check, SW_HIDE);
    EXPECT_FALSE(UserInput::Click(check));
    EXPECT_EQ(IsDlgButtonChecked(page, kCheck), BST_CHECKED);
    // The one click that reached the check box took the focus from the edit box.
    const std::vector<WPARAM> commands = {MAKEWPARAM(kEdit, EN_SETFOCUS), MAKEWPARAM(kEdit, EN_KILLFOCUS),
                                          MAKEWPARAM(kCheck, BN_CLICKED)};
    EXPECT_EQ(record.commands, commands);
    DestroyWindow(page);
}

// Custom buttons are reached through handles that must all be given back;
// a check-type one stays pressed until clicked again.
TEST_F(WindowModelTest, CustomButtonHandles) {
    HWND page = CreateTemplateDialog(TestModule(), kPage, nullptr, &TestProc, 0);
    const int before = CustButtonsOutstanding();
    EXPECT_EQ(GetICustButton(GetDlgItem(page, kCheck)), nullptr);
    ICustButton* button = GetICustButton(GetDlgItem(page, kCustom));
    ASSERT_TRUE(button);
    EXPECT_EQ(CustButtonsOutstanding(), before + 1);
    button->SetType(CBT_CHECK);
    button->SetHighlightColor(GetColorManager()->GetColor(COLOR_BUTTON_HIGHLIGHT));
    EXPECT_TRUE(UserInput::Click(button->GetHwnd()));
    EXPECT_TRUE(button->IsChecked());
    EXPECT_TRUE(UserInput::Click(button->GetHwnd()));
    EXPECT_FALSE(button->IsChecked());
    button->Disable();
    EXPECT_FALSE(UserInput::Click(button->GetHwnd()));
    ReleaseICustButton(button);
    EXPECT_EQ(CustButtonsOutstanding(), before);
    DestroyWindow(page);
}

// Rectangles in pixels follow the dialog font's base units; text extents
// come from the fixed glyph table.
TEST_F(WindowModelTest, PixelsAndTextExtent) {
    HWND page = CreateTemplateDialog(TestModule(), kPage, nullptr, nullptr, 0);
    const RECT px = WindowPixels(GetDlgItem(page, kList));
#if TAVLOHOST_WINDOW_MODEL
    EXPECT_EQ(px.left, 6);     // 4 du * 6 / 4
    EXPECT_EQ(px.top, 65);     // 40 du * 13 / 8
    EXPECT_EQ(px.right, 126);  // 84 du
#else
    // The real dialog font's base units, whatever the machine's font gives.
    RECT du{4, 40, 84, 80};
    MapDialogRect(page, &du);
    EXPECT_EQ(px.left, du.left);
    EXPECT_EQ(px.top, du.top);
    EXPECT_EQ(px.right, du.right);
#endif
    HDC dc = GetDC(page);
    EXPECT_EQ(DLGetTextExtent(dc, L"Wil").cx, 9 + 2 + 2);
    EXPECT_EQ(DLGetTextExtent(dc, L"").cx, 0);
    EXPECT_EQ(DCsOutstanding(), 1);
    ReleaseDC(page, dc);
    EXPECT_EQ(DCsOutstanding(), 0);
    DestroyWindow(page);
}

// The user-data slot and the failure values of an unknown handle.
TEST_F(WindowModelTest, UserDataAndUnknownHandles) {
    HWND page = CreateTemplateDialog(TestModule(), kPage, nullptr, nullptr, 0);
    EXPECT_EQ(SetWindowLongPtr(page, GWLP_USERDATA, 99), 0);
    EXPECT_EQ(GetWindowLongPtr(page, GWLP_USERDATA), 99);
    EXPECT_EQ(GetWindowLongPtr(GetDlgItem(page, kEdit), GWLP_ID), kEdit);
    DestroyWindow(page);
    EXPECT_EQ(GetWindowLongPtr(page, GWLP_USERDATA), 0);
    EXPECT_EQ(GetDlgItem(page, kEdit), nullptr);
    EXPECT_FALSE(DestroyWindow(page));
    EXPECT_FALSE(EndDialog(page, 1));
    EXPECT_FALSE(UserInput::Click(page));
}

}  // namespace
