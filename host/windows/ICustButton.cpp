/*
 * Turns calls on a button handle into window messages. The window is asked before each operation
 * whether it is still a custom button, so a handle may outlive its window. GetICustButton and
 * ReleaseICustButton share one count, raised and lowered in pairs.
 */
#include "host/windows/ICustButton.h"

#include "host/windows/CustomButton.h"
#include "host/windows/WinApi.h"

namespace {
int outstanding = 0;

// IsWindow comes first, so no message goes to a dead handle; the mark then tells a custom button
// from other windows.
bool IsCustomButton(HWND hwnd) { return IsWindow(hwnd) && SendMessage(hwnd, CBM_IDENTIFY, 0, 0) == kCustomButtonMark; }
}  // namespace

ICustButton::ICustButton(HWND button) : hwnd(button) {}

void ICustButton::SetType(int type) {
    if (IsCustomButton(hwnd)) SendMessage(hwnd, CBM_SETTYPE, static_cast<WPARAM>(type), 0);
}

void ICustButton::SetHighlightColor(COLORREF color) {
    if (IsCustomButton(hwnd)) SendMessage(hwnd, CBM_SETHIGHLIGHT, color, 0);
}

BOOL ICustButton::IsChecked() { return IsCustomButton(hwnd) && SendMessage(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED; }

void ICustButton::SetCheck(BOOL checked) {
    if (IsCustomButton(hwnd)) SendMessage(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ICustButton::Enable(BOOL enable) {
    if (IsCustomButton(hwnd)) EnableWindow(hwnd, enable != 0);
}

BOOL ICustButton::IsEnabled() { return IsCustomButton(hwnd) && IsWindowEnabled(hwnd); }

ICustButton* GetICustButton(HWND hwnd) {
    if (!IsCustomButton(hwnd)) return nullptr;
    auto* button = new ICustButton(hwnd);  // counted once it exists
    ++outstanding;
    return button;
}

void ReleaseICustButton(ICustButton* button) {
    // Null must not lower the count, because GetICustButton counts nothing when it answers null.
    if (!button) return;
    --outstanding;
    delete button;
}

int CustButtonsOutstanding() { return outstanding; }
