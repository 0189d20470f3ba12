#include "host/app/CommandMode.h"
#include "host/app/CommandModeStack.h"
#include "host/app/CommandPanel.h"
#include "host/app/EventUser.h"
#include "host/app/IObjParam.h"
#include "host/app/PickModeCallback.h"
#include "host/windows/WinApi.h"

#include "support/PlainMode.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

const DialogTemplate kPages[] = {
    {1, L"", WS_CHILD, 100, 40, L"MS Sans Serif", 8, nullptr, 0},
    {2, L"", WS_CHILD, 100, 60, L"MS Sans Serif", 8, nullptr, 0},
};

HINSTANCE Module() {
    // The address of this static is non-null and the same on every call, so registering, adding
    // pages and unregistering all name one module.
    static int module;
    return reinterpret_cast<HINSTANCE>(&module);
}

// PageProc has no fixture to refer to, so it writes through this pointer. It is set only between
// SetUp and TearDown, so pages must be gone before TearDown clears it.
std::vector<std::wstring>* heard = nullptr;

INT_PTR PageProc(HWND, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) heard->push_back(L"init " + std::to_wstring(lParam));
    if (msg == WM_DESTROY) heard->push_back(L"destroy");
    return 0;
}

class CommandPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterDialogTemplates(Module(), kPages, std::size(kPages));
        heard = &messages;
    }
    void TearDown() override {
        UnregisterDialogTemplates(Module());
        heard = nullptr;
    }
    std::vector<std::wstring> messages;
};

// Pages stand in category order, in the order added within one; each gets
// WM_INITDIALOG with its parameter and WM_DESTROY when deleted, and the
// pages are stacked under their titles without overlapping.
TEST_F(CommandPanelTest, PagesInCategoryOrder) {
    CommandPanel panel;
    HWND a = panel.AddPage(Module(), 1, &PageProc, L"A", 7, 0, ROLLUP_CAT_STANDARD);
    HWND b = panel.AddPage(Module(), 2, &PageProc, L"B", 8, 0, ROLLUP_CAT_STANDARD);
    // Added last but in a lower category, so it takes index 0 and moves the other two down, while
    // its "init 9" is still heard last.
    HWND first = panel.AddPage(Module(), 1, &PageProc, L"First", 9, 0, 100);
    // No template 99 is registered, so the answer is null and the page count stays at three.
    EXPECT_EQ(panel.AddPage(Module(), 99, &PageProc, L"None", 0, 0, 100), nullptr);
    ASSERT_EQ(panel.Pages().size(), 3u);
    EXPECT_EQ(panel.Pages()[0].title, L"First");
    EXPECT_EQ(panel.Pages()[1].hwnd, a);
    EXPECT_EQ(panel.Pages()[2].hwnd, b);
    EXPECT_EQ(GetParent(a), panel.GetHwnd());
    EXPECT_EQ(messages, (std::vector<std::wstring>{L"init 7", L"init 8", L"init 9"}));
    auto topOf = [](HWND h) { return WindowDialogUnits(h).top; };
    auto bottomOf = [](HWND h) { return WindowDialogUnits(h).bottom; };
    EXPECT_GE(topOf(a), bottomOf(first) + CommandPanel::kTitleHeight);
    EXPECT_GE(topOf(b), bottomOf(a) + CommandPanel::kTitleHeight);

    EXPECT_TRUE(panel.DeletePage(a));
    EXPECT_FALSE(panel.DeletePage(a));
    EXPECT_FALSE(IsWindow(a));
    EXPECT_EQ(messages.back(), L"destroy");
    EXPECT_EQ(panel.IndexOf(b), 1);
    // While a stood between them, two titles and a's own height separated first from b, so this
    // bound holds only if b closed the gap.
    EXPECT_LT(topOf(b), bottomOf(first) + 2 * CommandPanel::kTitleHeight);  // moved up
    panel.DeletePage(b);
    panel.DeletePage(first);
    DestroyWindow(panel.GetHwnd());
}

struct LoggedMode : modetest::PlainMode {
    LoggedMode(int i, std::vector<std::wstring>& l) : id(i), log(l) {}
    int ID() override { return id; }
    void EnterMode() override { log.push_back(L"enter " + std::to_wstring(id)); }
    void ExitMode() override { log.push_back(L"exit " + std::to_wstring(id)); }
    int id;
    std::vector<std::wstring>& log;
};

struct LoggedPick : PickModeCallback {
    explicit LoggedPick(std::vector<std::wstring>& l) : log(l) {}
    BOOL HitTest(IObjParam*, HWND, ViewExp*, IPoint2, int) override { return 0; }
    BOOL Pick(IObjParam*, ViewExp*) override { return 0; }
    void EnterMode(IObjParam*) override { log.push_back(L"pick on"); }
    void ExitMode(IObjParam*) override { log.push_back(L"pick off"); }
    std::vector<std::wstring>& log;
};

// The top of the stack is current; modes hear when they start and stop;
// the pick mode runs on top until cleared or the standard mode is set.
TEST(CommandModeStackTest, CurrentModeAndPickMode) {
    std::vector<std::wstring> log;
    CommandModeStack stack;
    EXPECT_EQ(stack.Current()->ID(), CID_OBJMOVE);
    LoggedMode move(50, log), select(51, log);
    LoggedPick pick(log);
    stack.Push(&move);
    stack.Push(&select);
    EXPECT_EQ(stack.Current()->ID(), 51);
    // This adds nothing to the log: the next entry after "enter 51" is the "exit 51" that SetPick
    // causes.
    stack.Remove(&move);  // not current: nobody hears
    EXPECT_EQ(stack.Current()->ID(), 51);
    stack.SetPick(&pick);
    EXPECT_EQ(stack.Current()->ID(), CID_STDPICK);
    EXPECT_EQ(stack.PickCallback(), &pick);
    stack.ClearPick();
    EXPECT_EQ(stack.Current()->ID(), 51);
    EXPECT_EQ(stack.PickCallback(), nullptr);
    stack.SetPick(&pick);
    // The pick mode stops first, then select leaves without being entered again, so the log ends
    // "pick off", "exit 51" and the stack is empty.
    stack.SetStandard(CID_OBJROTATE);
    EXPECT_EQ(stack.Current()->ID(), CID_OBJROTATE);
    EXPECT_EQ(stack.Depth(), 0);
    EXPECT_EQ(log, (std::vector<std::wstring>{L"enter 50", L"exit 50", L"enter 51", L"exit 51", L"pick on", L"pick off",
                                              L"enter 51", L"exit 51", L"pick on", L"pick off", L"exit 51"}));
}

struct CountingUser final : EventUser {
    void Notify() override {
        ++count;
        if (drop) GetEditingInterface()->UnRegisterDeleteUser(drop);
    }
    int count = 0;
    EventUser* drop = nullptr;
};

// Each registered user hears a press once; one taken off while others are
// told is not told afterwards.
TEST(DeleteKeyEventTest, RegisteredUsersHearThePress) {
    IObjParam* ip = GetEditingInterface();
    CountingUser a, b;
    ip->RegisterDeleteUser(&a);
    // The repeat must not count: a second entry would make a.count 2 after one press.
    ip->RegisterDeleteUser(&a);
    ip->RegisterDeleteUser(&b);
    // a is told first and takes b off during the press, so b.count stays 0.
    a.drop = &b;
    ip->PressDeleteKey();
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 0);
    // The interface outlives this test, so a must be taken off before it goes out of scope; b
    // already went during the press.
    ip->UnRegisterDeleteUser(&a);
    ip->PressDeleteKey();
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(ip->DeleteUserCount(), 0);
}

}  // namespace
