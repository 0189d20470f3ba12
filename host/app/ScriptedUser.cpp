/*
 * Plays a person's input into the host. Panel actions find a control by its number on the page and
 * go through UserInput, viewport actions go to the interface's ViewportMouse, and dialog steps
 * wait in DialogScript's queue. The interface pointer is only borrowed; when it is null, viewport
 * actions do nothing or answer false, while panel actions and dialog steps work without it.
 */
#include "host/app/ScriptedUser.h"

#include "host/app/IObjParam.h"
#include "host/windows/DialogScript.h"
#include "host/windows/UserInput.h"
#include "host/windows/WinApi.h"

ScriptedUser::ScriptedUser(IObjParam* editing) : ip(editing) {}

bool ScriptedUser::Click(HWND page, int control) { return UserInput::Click(GetDlgItem(page, control)); }

bool ScriptedUser::ClickName(HWND page, int list, const wchar_t* name, ListBox::Click how) {
    return UserInput::ClickListName(GetDlgItem(page, list), name, how);
}

bool ScriptedUser::Type(HWND page, int edit, const wchar_t* text) {
    return UserInput::Type(GetDlgItem(page, edit), text);
}

void ScriptedUser::PressDelete() {
    if (ip) ip->PressDeleteKey();
}

bool ScriptedUser::ClickViewport(IPoint2 pixel, int flags) {
    if (!ip) return false;
    ViewportMouse& mouse = ip->GetViewportMouse();
    const int pressed = mouse.Press(pixel, flags);
    // The press may leave no sequence running, so the release is sent only while one is. The
    // answer comes from the press alone.
    if (mouse.InSequence()) mouse.Release(pixel, flags);
    return pressed != 0;
}

bool ScriptedUser::RightClickViewport(IPoint2 pixel) { return ip && ip->GetViewportMouse().RightClick(pixel) != 0; }

void ScriptedUser::MoveMouse(IPoint2 pixel) {
    if (ip) ip->GetViewportMouse().Move(pixel);
}

void ScriptedUser::DragViewport(IPoint2 from, IPoint2 to, int flags, int steps) {
    // A press that isn't taken ends the drag here, with no moves and no release.
    if (!PressViewport(from, flags)) return;
    steps = steps < 1 ? 1 : steps;
    // Starts at 1 because the press was already at from, and the last step lands exactly on to.
    // Multiplying before dividing keeps the integer steps even: x from 10 to 20 in 4 steps gives
    // 12, 15, 17, 20.
    for (int i = 1; i <= steps; ++i)
        DragTo(IPoint2{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, flags);
    ReleaseViewport(to, flags);
}

bool ScriptedUser::PressViewport(IPoint2 pixel, int flags) {
    return ip && ip->GetViewportMouse().Press(pixel, flags) != 0;
}

void ScriptedUser::DragTo(IPoint2 pixel, int flags) {
    if (ip) ip->GetViewportMouse().Move(pixel, flags);
}

void ScriptedUser::ReleaseViewport(IPoint2 pixel, int flags) {
    if (ip) ip->GetViewportMouse().Release(pixel, flags);
}

// Queue these before opening the dialog, since a modal call holds its caller until the dialog
// closes.
void ScriptedUser::WillType(int control, const wchar_t* text) { DialogScript::QueueType(control, text); }
void ScriptedUser::WillClick(int control) { DialogScript::QueueClick(control); }
void ScriptedUser::WillPressEnter() { DialogScript::QueueEnter(); }
void ScriptedUser::WillPressEscape() { DialogScript::QueueEscape(); }
void ScriptedUser::WillLook(std::function<void(HWND)> look) { DialogScript::QueueLook(std::move(look)); }
