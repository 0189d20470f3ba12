// CommandPanel: the command panel of the editing interface. It holds the
// rollup pages an object opened for editing adds: each page is a modeless
// dialog made from the module's template, a child of the panel's window,
// with a title and a category. Pages are kept in category order, in the
// order added within a category, and stacked top to bottom in that order.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/WinTypes.h"

#include <string>
#include <vector>

// The category of a plug-in's ordinary pages.
constexpr int ROLLUP_CAT_STANDARD = 4000;

class HOST_API CommandPanel {
public:
    struct Page {
        HWND hwnd;
        std::wstring title;
        int category;
        DWORD flags;
    };

    CommandPanel() = default;
    CommandPanel(const CommandPanel&) = delete;
    CommandPanel& operator=(const CommandPanel&) = delete;
    ~CommandPanel();

    // The page made from template templateId of module; its procedure gets
    // WM_INITDIALOG with param. Null (and no page) for an unknown template.
    HWND AddPage(HINSTANCE module, int templateId, DLGPROC proc, const wchar_t* title, LPARAM param, DWORD flags,
                 int category);
    // Destroys the page (its procedure gets WM_DESTROY); false for a window
    // that is no page of the panel.
    bool DeletePage(HWND hwnd);
    const std::vector<Page>& Pages() const { return pages; }
    // The page's index, -1 for none.
    int IndexOf(HWND hwnd) const;
    // The panel's own window, the parent of every page.
    HWND GetHwnd();

    // Width of the panel and the height of a page's title bar, in dialog
    // units; a page's rectangle is placed under its title.
    static constexpr int kWidth = 116;
    static constexpr int kTitleHeight = 10;
    static constexpr int kGap = 3;

private:
    void Layout();

    HWND window = nullptr;
    std::vector<Page> pages;
};
