// ScriptedUser: a person at the host, for tests and examples. At the command
// panel it clicks buttons and check buttons, clicks, ctrl-clicks and
// shift-clicks names in lists and types into edit boxes, all through the
// window model, so a disabled or hidden control ignores it as it would a
// person. It presses Delete in the viewports. What it will do in a modal
// dialog is queued before the call that opens the dialog (DialogScript).
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"
#include "host/windows/ListBox.h"
#include "host/windows/WinTypes.h"

#include <functional>

class IObjParam;

class HOST_API ScriptedUser {
public:
    explicit ScriptedUser(IObjParam* ip);

    // Each answers whether the control took the action.
    bool Click(HWND page, int control);
    bool ClickName(HWND page, int list, const wchar_t* name, ListBox::Click how = ListBox::Click::Plain);
    bool CtrlClickName(HWND page, int list, const wchar_t* name) {
        return ClickName(page, list, name, ListBox::Click::Ctrl);
    }
    bool ShiftClickName(HWND page, int list, const wchar_t* name) {
        return ClickName(page, list, name, ListBox::Click::Shift);
    }
    bool Type(HWND page, int edit, const wchar_t* text);
    void PressDelete();
    // A click and a right click at a pixel of the application's viewport,
    // taken by the pick mode when it runs. Each answers whether the mode
    // took it (picked, or ended on the right click).
    bool ClickViewport(IPoint2 pixel);
    bool RightClickViewport(IPoint2 pixel);

    // Steps for the next modal dialog.
    void WillType(int control, const wchar_t* text);
    void WillClick(int control);
    void WillPressEnter();
    void WillPressEscape();
    void WillLook(std::function<void(HWND dialog)> look);

private:
    IObjParam* ip;
};
