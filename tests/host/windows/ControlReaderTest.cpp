/*
 * Checks reading a dialog's controls by page window and control id: list items and selection,
 * text, and enabled, visible and checked state. The fixture builds a fresh page from a registered
 * template for each test and checks afterwards that no windows are left over. The tests change
 * controls through window messages, API calls or the custom button's interface, then compare what
 * ControlReader returns.
 */
#include "host/windows/ControlReader.h"

#include "host/windows/CustomButton.h"
#include "host/windows/DialogTemplate.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "host/windows/WindowRegistry.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::wstring>;

constexpr int kPage = 21;
constexpr int kList = 30;
constexpr int kEdit = 31;
constexpr int kCheck = 32;
constexpr int kCustom = 33;
// No entry of kItems has this id, so looking it up on the page finds no control.
constexpr int kMissing = 99;

// LBS_EXTENDEDSEL allows several selected items, which LB_SETSEL needs; without LBS_SORT, added
// strings keep their order.
const DialogItemTemplate kItems[] = {
    {kList, WindowKind::ListBox, L"", LBS_EXTENDEDSEL | LBS_NOTIFY, 4, 4, 80, 40},
    {kEdit, WindowKind::Edit, L"typed", WS_TABSTOP, 4, 48, 40, 12},
    {kCheck, WindowKind::CheckBox, L"Check", BS_AUTOCHECKBOX, 4, 64, 40, 10},
    {kCustom, WindowKind::CustomButton, L"Custom", 0, 50, 64, 40, 10},
};
const DialogTemplate kTemplates[] = {
    {kPage, L"", WS_CHILD, 100, 100, L"MS Sans Serif", 8, kItems, std::size(kItems)},
};

// The address of the static is unique in the process and the same on every call, so registering,
// creating and unregistering all name one module.
HINSTANCE ReaderModule() {
    static int module;
    return reinterpret_cast<HINSTANCE>(&module);
}

class ControlReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        windowsBefore = WindowRegistry::Count();
        RegisterDialogTemplates(ReaderModule(), kTemplates, std::size(kTemplates));
        page = CreateTemplateDialog(ReaderModule(), kPage, nullptr, nullptr, 0);
        ASSERT_TRUE(page);
    }
    void TearDown() override {
        // The page goes first: its windows would otherwise still be counted below, and its
        // template is still registered while it exists.
        DestroyWindow(page);
        UnregisterDialogTemplates(ReaderModule());
        EXPECT_EQ(WindowRegistry::Count(), windowsBefore);
    }
    void Add(const wchar_t* item) {
        SendMessage(GetDlgItem(page, kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    HWND page = nullptr;
    int windowsBefore = 0;
};

// The list's items in their order, empty and repeated ones included, and
// the selected ones among them.
TEST_F(ControlReaderTest, ListItemsAndSelection) {
    EXPECT_EQ(ControlReader::ListItems(page, kList), Strings{});
    for (const wchar_t* item : {L"b", L"", L"a", L"a"}) Add(item);
    // LB_SETSEL takes the item's index in lParam. Items 2 and 3 are the two equal strings, so both
    // must come back.
    SendMessage(GetDlgItem(page, kList), LB_SETSEL, 1, 2);
    SendMessage(GetDlgItem(page, kList), LB_SETSEL, 1, 3);
    EXPECT_EQ(ControlReader::ListItems(page, kList), (Strings{L"b", L"", L"a", L"a"}));
    EXPECT_EQ(ControlReader::SelectedItems(page, kList), (Strings{L"a", L"a"}));
    // Selecting 1 and deselecting 3 leaves items 1 and 2, the empty string and the first "a".
    SendMessage(GetDlgItem(page, kList), LB_SETSEL, 1, 1);
    SendMessage(GetDlgItem(page, kList), LB_SETSEL, 0, 3);
    EXPECT_EQ(ControlReader::SelectedItems(page, kList), (Strings{L"", L"a"}));
}

// Text, enabled, visible and checked state as the controls hold them, for
// the plain check box and the host's custom button alike.
TEST_F(ControlReaderTest, StateOfControls) {
    EXPECT_EQ(ControlReader::Text(page, kEdit), L"typed");
    EXPECT_EQ(ControlReader::Text(page, kCheck), L"Check");
    SetWindowText(GetDlgItem(page, kEdit), L"");
    EXPECT_EQ(ControlReader::Text(page, kEdit), L"");

    EXPECT_TRUE(ControlReader::IsEnabled(page, kEdit));
    EnableWindow(GetDlgItem(page, kEdit), 0);
    EXPECT_FALSE(ControlReader::IsEnabled(page, kEdit));
    EXPECT_TRUE(ControlReader::IsVisible(page, kCheck));
    ShowWindow(GetDlgItem(page, kCheck), SW_HIDE);
    EXPECT_FALSE(ControlReader::IsVisible(page, kCheck));

    EXPECT_FALSE(ControlReader::IsChecked(page, kCheck));
    CheckDlgButton(page, kCheck, BST_CHECKED);
    EXPECT_TRUE(ControlReader::IsChecked(page, kCheck));

    // Counted before the test takes its own handle, so after the release below the count matches
    // only if the reader kept none.
    const int buttons = CustButtonsOutstanding();
    ICustButton* custom = GetICustButton(GetDlgItem(page, kCustom));
    ASSERT_TRUE(custom);
    custom->SetType(CBT_CHECK);
    EXPECT_FALSE(ControlReader::IsChecked(page, kCustom));
    custom->SetCheck(1);
    EXPECT_TRUE(ControlReader::IsChecked(page, kCustom));
    ReleaseICustButton(custom);
    EXPECT_EQ(CustButtonsOutstanding(), buttons) << "the reader gives back the handles it takes";
}

// A control the page lacks, and a page that is gone, read as nothing.
TEST_F(ControlReaderTest, MissingControlsReadAsNothing) {
    // Gives the page's list some content, so an empty result below cannot come from an empty list.
    Add(L"item");
    for (HWND where : {page, static_cast<HWND>(nullptr)}) {
        EXPECT_EQ(ControlReader::ListItems(where, kMissing), Strings{});
        EXPECT_EQ(ControlReader::SelectedItems(where, kMissing), Strings{});
        EXPECT_EQ(ControlReader::Text(where, kMissing), L"");
        EXPECT_FALSE(ControlReader::IsEnabled(where, kMissing));
        EXPECT_FALSE(ControlReader::IsVisible(where, kMissing));
        EXPECT_FALSE(ControlReader::IsChecked(where, kMissing));
    }
    // The edit box is no list: it has no items.
    EXPECT_EQ(ControlReader::ListItems(page, kEdit), Strings{});
}

}  // namespace
