/*
 * Keeps a window's text, state bits and rectangle, and answers the three text messages straight
 * from that text. Handle gives 0 for any other message, so a class with more to answer overrides
 * it. The rectangle is stored in dialog units alone; Pixels works the pixel form out afresh at
 * each call, so MoveTo has nothing else to update.
 */
#include "host/windows/Window.h"

#include <algorithm>
#include <cwchar>

namespace {
// Adding half the divisor before the integer division rounds non-negative units to the nearest
// pixel: 7 units at base 6 over 4 give (42 + 2) / 4 = 11.
int Scale(int units, int base, int divisor) { return (units * base + divisor / 2) / divisor; }
}  // namespace

const wchar_t* WindowKindName(WindowKind kind) {
    switch (kind) {
        case WindowKind::Dialog:
            return L"dialog";
        case WindowKind::PushButton:
            return L"push button";
        case WindowKind::CheckBox:
            return L"check box";
        case WindowKind::RadioButton:
            return L"radio button";
        case WindowKind::GroupBox:
            return L"group box";
        case WindowKind::Edit:
            return L"edit";
        case WindowKind::ListBox:
            return L"list box";
        case WindowKind::Static:
            return L"static";
        case WindowKind::CustomButton:
            return L"custom button";
        case WindowKind::Viewport:
            return L"viewport";
    }
    return L"";
}

Window::Window(WindowKind k, int controlId, std::wstring s, DWORD st, RECT du)
    : kind(k),
      id(controlId),
      text(std::move(s)),
      style(st),
      enabled((st & WS_DISABLED) == 0),
      shown((st & WS_VISIBLE) != 0),
      dialogUnits(du) {}

Window::~Window() = default;

LRESULT Window::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_SETTEXT:
            SetText(reinterpret_cast<const wchar_t*>(lParam));
            return 1;
        case WM_GETTEXT: {
            auto* buffer = reinterpret_cast<wchar_t*>(lParam);
            if (!buffer || wParam == 0) return 0;
            // wParam counts the terminator too, hence the minus 1: "dialog" into a buffer of 4
            // copies "dia", ends it and answers 3.
            const std::size_t n = std::min(text.size(), static_cast<std::size_t>(wParam - 1));
            std::wmemcpy(buffer, text.c_str(), n);
            buffer[n] = L'\0';
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(text.size());
        default:
            return 0;
    }
}

RECT Window::Pixels() const {
    RECT r;
    // Each edge is scaled by itself, so windows that share an edge in dialog units share it in
    // pixels as well.
    r.left = Scale(dialogUnits.left, kDialogBaseUnitX, 4);
    r.top = Scale(dialogUnits.top, kDialogBaseUnitY, 8);
    r.right = Scale(dialogUnits.right, kDialogBaseUnitX, 4);
    r.bottom = Scale(dialogUnits.bottom, kDialogBaseUnitY, 8);
    return r;
}

void Window::MoveTo(int x, int y) {
    const int w = dialogUnits.right - dialogUnits.left;
    const int h = dialogUnits.bottom - dialogUnits.top;
    dialogUnits = RECT{x, y, x + w, y + h};
}
