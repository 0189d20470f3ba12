/*
 * Adds a checked state to a window and answers the two check messages, passing other messages on
 * to Window.
 */
#include "host/windows/Button.h"

Button::Button(WindowKind k, int controlId, std::wstring s, DWORD windowStyle, RECT du)
    : Window(k, controlId, std::move(s), windowStyle, du) {}

LRESULT Button::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case BM_GETCHECK:
            return checked ? BST_CHECKED : BST_UNCHECKED;
        // A value other than BST_CHECKED, BST_INDETERMINATE included, clears the state.
        case BM_SETCHECK:
            // Push buttons and group boxes have no checked state.
            if (Kind() == WindowKind::CheckBox || Kind() == WindowKind::RadioButton) checked = wParam == BST_CHECKED;
            return 0;
        default:
            return Window::Handle(msg, wParam, lParam);
    }
}
