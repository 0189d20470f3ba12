#include "host/app/CommandPanel.h"

#include "host/windows/WinApi.h"

#include <algorithm>
#include <memory>
#include <utility>

// Defined here as well, so that the DLL exports them: a plug-in that binds
// one by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr int CommandPanel::kWidth;
constexpr int CommandPanel::kTitleHeight;
constexpr int CommandPanel::kGap;

CommandPanel::~CommandPanel() {
    // The process is ending: the panel's window goes without telling the
    // pages' procedures, whose objects may be gone already.
    pages.clear();
}

HWND CommandPanel::GetHwnd() {
    if (!IsWindow(window)) window = CreateHostWindow(WindowKind::Dialog, L"Command Panel", RECT{0, 0, kWidth, 0});
    return window;
}

HWND CommandPanel::AddPage(HINSTANCE module, int templateId, DLGPROC proc, const wchar_t* title, LPARAM param,
                           DWORD flags, int category) {
    if (!FindDialogTemplate(module, templateId)) return nullptr;
    // Room first, so that a page made is never left out of the panel.
    Page entry{nullptr, title ? title : L"", category, flags};
    pages.reserve(pages.size() + 1);
    HWND page = CreateTemplateDialog(module, templateId, GetHwnd(), proc, param);
    entry.hwnd = page;
    auto at =
        std::upper_bound(pages.begin(), pages.end(), category, [](int c, const Page& p) { return c < p.category; });
    pages.insert(at, std::move(entry));
    Layout();
    return page;
}

bool CommandPanel::DeletePage(HWND hwnd) {
    const int index = IndexOf(hwnd);
    if (index < 0) return false;
    // The entry goes before the window, so a WM_DESTROY handler that calls back finds the page no
    // longer listed.
    pages.erase(pages.begin() + index);
    DestroyWindow(hwnd);
    Layout();
    return true;
}

int CommandPanel::IndexOf(HWND hwnd) const {
    if (!hwnd) return -1;
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].hwnd == hwnd) return static_cast<int>(i);
    return -1;
}

void CommandPanel::Layout() {
    int y = kGap;
    for (const Page& page : pages) {
        if (!IsWindow(page.hwnd)) continue;
        const RECT du = WindowDialogUnits(page.hwnd);
        y += kTitleHeight;
        MoveWindowDialogUnits(page.hwnd, (kWidth - (du.right - du.left)) / 2, y);
        y += du.bottom - du.top + kGap;
    }
}
