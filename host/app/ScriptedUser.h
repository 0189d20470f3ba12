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
    // The mouse in the application's viewport, through the current command
    // mode's mouse procedure (ViewportMouse); flags hold MOUSE_SHIFT,
    // MOUSE_CTRL and MOUSE_ALT. A click is a press and a release at one
    // pixel; each answers whether the mode took it (the pick mode: picked,
    // or ended on the right click). A right click during a drag cancels it.
    bool ClickViewport(IPoint2 pixel, int flags = 0);
    bool RightClickViewport(IPoint2 pixel);
    void MoveMouse(IPoint2 pixel);
    // A drag from one pixel to another in steps moves (at least one), the
    // button held from the first to the last: press, the moves, release.
    void DragViewport(IPoint2 from, IPoint2 to, int flags = 0, int steps = 4);
    // A drag in parts, for what happens in the middle of one.
    bool PressViewport(IPoint2 pixel, int flags = 0);
    void DragTo(IPoint2 pixel, int flags = 0);
    void ReleaseViewport(IPoint2 pixel, int flags = 0);

    // Steps for the next modal dialog.
    void WillType(int control, const wchar_t* text);
    void WillClick(int control);
    void WillPressEnter();
    void WillPressEscape();
    void WillLook(std::function<void(HWND dialog)> look);

private:
    IObjParam* ip;
};
