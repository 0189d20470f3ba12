// A plug-in of the host alone, and its tests through the host's testing kit:
// the plug-in puts a page of its own in the command panel, with a list of
// names, a check box and an "Add..." button that asks for a name in a modal
// dialog. The scripted user clicks a name, ticks the box and adds a name,
// the kit answers the dialog, and the readers and the panel picture show the
// outcome. Exits 0 when everything it checks holds.
#include "host/app/CommandPanel.h"
#include "host/app/CommandPanelSvg.h"
#include "host/app/IObjParam.h"
#include "host/app/ScriptedUser.h"
#include "host/windows/ControlReader.h"
#include "host/windows/DialogScript.h"
#include "host/windows/DialogTemplate.h"
#include "host/windows/WinApi.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int kPage = 1;
constexpr int kAskName = 2;
constexpr int kNames = 10;
constexpr int kAdd = 11;
constexpr int kSorted = 12;
constexpr int kName = 13;

const DialogItemTemplate kPageItems[] = {
    {kNames, WindowKind::ListBox, L"", WS_BORDER | LBS_EXTENDEDSEL | LBS_NOTIFY, 4, 4, 100, 40},
    {kAdd, WindowKind::PushButton, L"Add...", WS_TABSTOP, 4, 48, 40, 14},
    {kSorted, WindowKind::CheckBox, L"Sorted", BS_AUTOCHECKBOX, 50, 50, 50, 10},
};
const DialogItemTemplate kAskItems[] = {
    {kName, WindowKind::Edit, L"", WS_BORDER | WS_TABSTOP, 4, 4, 80, 14},
    {IDOK, WindowKind::PushButton, L"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 22, 40, 14},
    {IDCANCEL, WindowKind::PushButton, L"Cancel", WS_TABSTOP, 48, 22, 40, 14},
};
const DialogTemplate kTemplates[] = {
    {kPage, L"", WS_CHILD | DS_SETFONT, 108, 66, L"MS Sans Serif", 8, kPageItems, std::size(kPageItems)},
    {kAskName, L"Name", WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT, 92, 40, L"MS Sans Serif", 8, kAskItems,
     std::size(kAskItems)},
};

// The plug-in's module handle: only a key to the window model.
HINSTANCE Module() {
    static int module;
    return reinterpret_cast<HINSTANCE>(&module);
}

void AddName(HWND page, const wchar_t* name) {
    SendMessage(GetDlgItem(page, kNames), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

std::wstring asked;

INT_PTR AskProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) return 1;
    if (msg != WM_COMMAND) return 0;
    if (LOWORD(wParam) == IDOK) {
        wchar_t text[64] = L"";
        GetWindowText(GetDlgItem(dialog, kName), text, 64);
        asked = text;
        EndDialog(dialog, IDOK);
        return 1;
    }
    if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return 1;
    }
    return 0;
}

INT_PTR PageProc(HWND page, UINT msg, WPARAM wParam, LPARAM) {
    if (msg == WM_INITDIALOG) {
        for (const wchar_t* name : {L"Ash", L"Birch", L"Cedar"}) AddName(page, name);
        return 1;
    }
    if (msg == WM_COMMAND && LOWORD(wParam) == kAdd) {
        if (RunTemplateDialog(Module(), kAskName, page, &AskProc, 0) == IDOK && !asked.empty())
            AddName(page, asked.c_str());
        return 1;
    }
    return 0;
}

int failures = 0;
void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

}  // namespace

int main() {
    using Names = std::vector<std::wstring>;
    RegisterDialogTemplates(Module(), kTemplates, std::size(kTemplates));
    IObjParam* ip = GetEditingInterface();
    HWND page = ip->AddRollupPage(Module(), kPage, &PageProc, L"Trees");
    Check(page && ControlReader::ListItems(page, kNames) == Names{L"Ash", L"Birch", L"Cedar"},
          "the page shows its list");

    ScriptedUser user(ip);
    Check(user.ClickName(page, kNames, L"Birch") && ControlReader::SelectedItems(page, kNames) == Names{L"Birch"},
          "a click selects a name");
    Check(user.Click(page, kSorted) && ControlReader::IsChecked(page, kSorted), "a click ticks the check box");

    user.WillType(kName, L"Douglas Fir");
    user.WillPressEnter();
    Check(user.Click(page, kAdd), "the add button takes the click");
    Check(DialogScript::Pending() == 0 && DialogScript::Failures().empty(), "the dialog took the answers");
    Check(ControlReader::ListItems(page, kNames) == Names{L"Ash", L"Birch", L"Cedar", L"Douglas Fir"},
          "the name typed in the dialog is added");

    // Cancelled: nothing is added.
    user.WillType(kName, L"Elm");
    user.WillPressEscape();
    user.Click(page, kAdd);
    Check(ControlReader::ListItems(page, kNames).size() == 4, "a cancelled dialog adds nothing");

    const std::string picture = CommandPanelSvg::ToString(ip->GetCommandPanel());
    Check(picture.find("Trees") != std::string::npos && picture.find("Douglas Fir") != std::string::npos,
          "the panel picture shows the page and the new name");

    ip->DeleteRollupPage(page);
    Check(ip->GetCommandPanel().Pages().empty(), "the page is gone");
    DialogScript::Reset();
    UnregisterDialogTemplates(Module());
    return failures == 0 ? 0 : 1;
}
