/*
 * Keeps the button's type, highlight colour and checked state, and serves them through window
 * messages; whatever it does not know goes to Window.
 */
#include "host/windows/CustomButton.h"

CustomButton::CustomButton(int controlId, std::wstring s, DWORD windowStyle, RECT du)
    : Window(WindowKind::CustomButton, controlId, std::move(s), windowStyle, du) {}

LRESULT CustomButton::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case CBM_IDENTIFY:
            // Lets a sender recognise this kind of window before using the other CBM_ messages.
            return kCustomButtonMark;
        case CBM_SETTYPE:
            type = static_cast<int>(wParam);
            return 0;
        case CBM_GETTYPE:
            return type;
        case CBM_SETHIGHLIGHT:
            highlight = static_cast<COLORREF>(wParam);
            return 0;
        case CBM_GETHIGHLIGHT:
            return static_cast<LRESULT>(highlight);
        case BM_GETCHECK:
            return checked ? BST_CHECKED : BST_UNCHECKED;
        case BM_SETCHECK:
            // Any value other than BST_CHECKED unchecks the button.
            checked = wParam == BST_CHECKED;
            return 0;
        default:
            return Window::Handle(msg, wParam, lParam);
    }
}
