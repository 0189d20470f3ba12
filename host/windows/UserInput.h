// UserInput: what a person's mouse and keyboard do to windows. Each action
// changes the control as the platform would and sends its owner the same
// notification; a disabled or hidden control ignores it, as it ignores a
// person's click. Each answers whether the action reached the control.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/ListBox.h"
#include "host/windows/WinTypes.h"

class HOST_API UserInput {
public:
    // A button, check box, radio button or custom button.
    static bool Click(HWND control);
    static bool ClickListItem(HWND list, int index, ListBox::Click how);
    // The first item whose text is name; false when there is none.
    static bool ClickListName(HWND list, const wchar_t* name, ListBox::Click how);
    // Replaces the edit box's text, as typing after selecting it all would
    // (EN_UPDATE, then EN_CHANGE). A click on a button or a list, and typing,
    // move the focus to the control first.
    static bool Type(HWND edit, const wchar_t* text);
    // Keys and the close box of a dialog.
    static bool PressEnter(HWND dialog);
    static bool PressEscape(HWND dialog);
    static bool PressCloseBox(HWND dialog);

private:
    static bool Reachable(HWND hwnd);
    static void Notify(HWND control, UINT code);
    // Presses button id of dialog as Enter does; false when it is out of reach.
    static bool PressDefault(HWND dialog, int id);
};
