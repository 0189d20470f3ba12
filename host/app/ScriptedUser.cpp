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

bool ScriptedUser::ClickViewport(IPoint2 pixel) {
    return ip && ip->GetCommandModeStack().PickClick(ip->GetActiveViewportWindow(), ip->GetActiveViewExp(), pixel);
}

bool ScriptedUser::RightClickViewport(IPoint2) {
    return ip && ip->GetCommandModeStack().PickRightClick(ip->GetActiveViewExp());
}

void ScriptedUser::WillType(int control, const wchar_t* text) { DialogScript::QueueType(control, text); }
void ScriptedUser::WillClick(int control) { DialogScript::QueueClick(control); }
void ScriptedUser::WillPressEnter() { DialogScript::QueueEnter(); }
void ScriptedUser::WillPressEscape() { DialogScript::QueueEscape(); }
void ScriptedUser::WillLook(std::function<void(HWND)> look) { DialogScript::QueueLook(std::move(look)); }
