/*
 * Hands window messages to the dialog procedure, except the three text messages, which Window
 * answers. End destroys nothing: it notes the result and raises the flag that Ended reports.
 */
#include "host/windows/DialogWindow.h"

DialogWindow::DialogWindow(int tid, std::wstring caption, DWORD windowStyle, RECT du, DLGPROC procedure, bool isModal)
    : Window(WindowKind::Dialog, 0, std::move(caption), windowStyle, du),
      templateId(tid),
      proc(procedure),
      modal(isModal) {}

LRESULT DialogWindow::Handle(UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_SETTEXT || msg == WM_GETTEXT || msg == WM_GETTEXTLENGTH) return Window::Handle(msg, wParam, lParam);
    return proc ? proc(GetHandle(), msg, wParam, lParam) : 0;
}

void DialogWindow::End(INT_PTR r) {
    ended = true;
    result = r;
}
