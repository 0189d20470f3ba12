/*
 * Acts as a person at the mouse and keyboard, and answers false where the input is refused. The
 * shared methods at the top find the target and send the closing command. The rest exists twice:
 * with the window model the methods change the Window objects and notify the parent themselves,
 * while on real windows they send messages and let the controls do both.
 */
#include "host/windows/UserInput.h"

#include "host/windows/Button.h"
#include "host/windows/CustomButton.h"
#include "host/windows/WinApi.h"
#include "host/windows/WindowRegistry.h"

#include <cwchar>

bool UserInput::Reachable(HWND hwnd) { return IsWindow(hwnd) && IsWindowEnabled(hwnd) && IsWindowVisible(hwnd); }

// Packs the control's id into the low word and the code into the high word, as WM_COMMAND carries
// them. It is sent and not posted, so the parent has dealt with it before the input method
// returns.
void UserInput::Notify(HWND control, UINT code) {
    const int id = GetDlgCtrlID(control);
    SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                reinterpret_cast<LPARAM>(control));
}

bool UserInput::ClickListName(HWND list, const wchar_t* name, ListBox::Click how) {
    // Starting from -1 searches from the first item, so among equal names the first is clicked.
    const LRESULT index =
        SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
    return index != LB_ERR && ClickListItem(list, static_cast<int>(index), how);
}

bool UserInput::PressDefault(HWND dialog, int id) {
    // Enter presses the default button only when a person could press it.
    HWND button = GetDlgItem(dialog, id);
    // An id without a control passes: a dialog with no OK button still gets IDOK, with a null
    // handle in lParam.
    if (button && !Reachable(button)) return false;
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button));
    return true;
}

bool UserInput::PressEscape(HWND dialog) {
    if (!IsWindow(dialog)) return false;
    // Sent whether or not the dialog has a cancel button, so lParam names no control.
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
}

#if TAVLOHOST_WINDOW_MODEL
bool UserInput::Click(HWND control) {
    if (!Reachable(control)) return false;
    Window* window = WindowRegistry::Find(control);
    if (auto* custom = dynamic_cast<CustomButton*>(window)) {
        if (custom->Type() == CBT_CHECK) custom->SetChecked(!custom->Checked());
    } else if (auto* button = dynamic_cast<Button*>(window)) {
        // A group box is a Button here too, but it takes no clicks; it is refused before the focus
        // moves.
        if (button->Kind() == WindowKind::GroupBox) return false;
        // A button takes the focus from the mouse button going down.
        SetFocus(control);
        if (button->Kind() == WindowKind::CheckBox) button->SetChecked(!button->Checked());
        if (button->Kind() == WindowKind::RadioButton) {
            // An automatic radio button clears the other radio buttons beside it.
            if (Window* parent = WindowRegistry::Find(GetParent(control)))
                for (HWND sibling : parent->Children())
                    if (auto* other = dynamic_cast<Button*>(WindowRegistry::Find(sibling)))
                        if (other->Kind() == WindowKind::RadioButton) other->SetChecked(sibling == control);
        }
    } else {
        return false;
    }
    // Comes after the state changes, so the parent's handler reads the new checked state.
    Notify(control, BN_CLICKED);
    return true;
}

bool UserInput::ClickListItem(HWND list, int index, ListBox::Click how) {
    if (!Reachable(list)) return false;
    auto* box = dynamic_cast<ListBox*>(WindowRegistry::Find(list));
    // The index is checked before the focus is set, so a refused click leaves the focus where it
    // was.
    if (!box || index < 0 || index >= static_cast<int>(box->Items().size())) return false;
    SetFocus(list);
    if (!box->ClickItem(index, how)) return false;
    // A list without LBS_NOTIFY tells its parent nothing. With it, a click on an item already
    // selected is announced as well.
    if (box->Style() & LBS_NOTIFY) Notify(list, LBN_SELCHANGE);
    return true;
}

bool UserInput::Type(HWND edit, const wchar_t* text) {
    if (!Reachable(edit)) return false;
    Window* window = WindowRegistry::Find(edit);
    if (window->Kind() != WindowKind::Edit) return false;
    SetFocus(edit);
    window->SetText(text);
    // EN_UPDATE goes before EN_CHANGE, as the platform orders them, and the new text can be read
    // in both.
    Notify(edit, EN_UPDATE);
    Notify(edit, EN_CHANGE);
    return true;
}

bool UserInput::PressEnter(HWND dialog) {
    Window* window = WindowRegistry::Find(dialog);
    if (!window) return false;
    int id = IDOK;
    // The loop runs to the end, so among several default buttons the last child counts; with none,
    // IDOK stays.
    for (HWND child : window->Children())
        if (auto* button = dynamic_cast<Button*>(WindowRegistry::Find(child)); button && button->IsDefault())
            id = button->Id();
    return PressDefault(dialog, id);
}

bool UserInput::PressCloseBox(HWND dialog) {
    Window* window = WindowRegistry::Find(dialog);
    if (!window || !(window->Style() & WS_SYSMENU)) return false;
    // What the procedure leaves unanswered the platform turns into IDCANCEL.
    if (!SendMessage(dialog, WM_CLOSE, 0, 0) && IsWindow(dialog))
        SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return true;
}
#else
// A person's input to real windows, as the messages of the mouse and keys
// (or the notification they end in) would reach them.
namespace {
bool ClassIs(HWND hwnd, const wchar_t* name) {
    wchar_t buffer[64] = {};
    return GetClassNameW(hwnd, buffer, 64) > 0 && _wcsicmp(buffer, name) == 0;
}
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE)); }
}  // namespace

bool UserInput::Click(HWND control) {
    if (!Reachable(control)) return false;
    // A custom button has a class of its own and would fail the test for "Button", so the mark is
    // asked first.
    if (SendMessage(control, CBM_IDENTIFY, 0, 0) != kCustomButtonMark) {
        if (!ClassIs(control, L"Button") || (StyleOf(control) & 0xF) == BS_GROUPBOX) return false;
    }
    // The control does the rest: a platform button, like CustomButtonProc, updates its check state
    // and notifies the parent itself.
    SendMessage(control, BM_CLICK, 0, 0);
    return true;
}

bool UserInput::ClickListItem(HWND list, int index, ListBox::Click how) {
    if (!Reachable(list) || !ClassIs(list, L"ListBox")) return false;
    if (index < 0 || index >= SendMessage(list, LB_GETCOUNT, 0, 0)) return false;
    // An item out of view is scrolled into it first: a person clicks what
    // they see.
    RECT item{};
    RECT client{};
    GetClientRect(list, &client);
    SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    if (item.top < client.top || item.bottom > client.bottom) {
        // Scrolling moves the item, so its rectangle has to be read again. In a list 100 pixels
        // high, an item from 192 to 208 would otherwise be clicked below the visible part.
        SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    }
    // The middle of the item: 0, 32 to 120, 48 gives 60, 40.
    const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
    WPARAM keys = MK_LBUTTON;
    if (how == ListBox::Click::Ctrl) keys |= MK_CONTROL;
    if (how == ListBox::Click::Shift) keys |= MK_SHIFT;
    SendMessage(list, WM_LBUTTONDOWN, keys, at);
    // The button is up by now, so its flag is dropped, while ctrl or shift is still held.
    SendMessage(list, WM_LBUTTONUP, keys & ~static_cast<WPARAM>(MK_LBUTTON), at);
    return true;
}

bool UserInput::Type(HWND edit, const wchar_t* text) {
    if (!Reachable(edit) || !ClassIs(edit, L"Edit")) return false;
    SetFocus(edit);
    // From 0 to -1 selects the whole text, so the replacement below overwrites it. The edit
    // control then sends EN_UPDATE and EN_CHANGE itself, and no Notify is needed.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text ? text : L""));
    return true;
}

bool UserInput::PressEnter(HWND dialog) {
    if (!IsWindow(dialog)) return false;
    const LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    // The high word says whether the low word holds an id; without a default button the answer is
    // 0 and IDOK is used.
    const int id = HIWORD(def) == DC_HASDEFID ? static_cast<int>(LOWORD(def)) : IDOK;
    return PressDefault(dialog, id);
}

bool UserInput::PressCloseBox(HWND dialog) {
    if (!IsWindow(dialog) || !(StyleOf(dialog) & WS_SYSMENU)) return false;
    // Takes the way of a real click on the close box: the platform turns it into WM_CLOSE, which a
    // dialog that leaves it unanswered receives as IDCANCEL.
    SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}
#endif
