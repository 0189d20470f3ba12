/*
 * Decides which command mode is current and tells modes when they start and stop. The last pushed
 * mode is current, or the chosen standard mode when nothing is pushed. Push, Set and Remove note
 * the current mode, edit the list and then call Switch, which notifies only on a real change; a
 * mode must therefore still be alive when it is taken off. The pick mode forwards its start and
 * end to pickCallback, so that pointer is set before the mode enters and cleared only after it has
 * exited.
 */
#include "host/app/CommandModeStack.h"

#include "host/app/ChangeForegroundCallback.h"
#include "host/app/IObjParam.h"
#include "host/app/PickModeCallback.h"
#include "host/viewport/MouseCallBack.h"
#include "host/windows/WinApi.h"

#include <algorithm>

// The object-level tools. Moving whole nodes with the mouse is not part of
// this host: their modes take no mouse (the scene's nodes are placed through
// their controllers), so a viewport click under them does nothing.
class CommandModeStack::StandardMode : public CommandMode {
public:
    explicit StandardMode(int cid) : id(cid) {}
    int Class() override {
        switch (id) {
            case CID_OBJROTATE:
                return ROTATE_COMMAND;
            case CID_OBJSCALE:
                return SCALE_COMMAND;
            case CID_OBJSELECT:
                return SELECT_COMMAND;
            default:
                return MOVE_COMMAND;
        }
    }
    int ID() override { return id; }
    MouseCallBack* MouseProc(int* numPoints) override {
        if (numPoints) *numPoints = 1;
        return nullptr;
    }
    ChangeForegroundCallback* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return 0; }

private:
    int id;
};

// The pick mode's mouse: a click offers the point to the callback, a right
// click asks it whether to end, and a free move shows the callback's cursor
// for what lies under the mouse.
class CommandModeStack::PickMouse : public MouseCallBack {
public:
    explicit PickMouse(CommandModeStack& s) : stack(s) {}
    int proc(HWND hWnd, int msg, int, int, IPoint2 m) override {
        IObjParam* editing = stack.ip;
        ViewExp* vpt = editing ? editing->GetViewExp(hWnd) : nullptr;
        switch (msg) {
            case MOUSE_POINT:
                return stack.PickClick(hWnd, vpt, m) ? 1 : 0;
            case MOUSE_PROPCLICK:
                return stack.PickRightClick(vpt) ? 1 : 0;
            case MOUSE_FREEMOVE: {
                PickModeCallback* callback = stack.pickCallback;
                // Without a callback or a viewport there is nothing to hit-test, so the cursor
                // stays as it is.
                if (!callback || !vpt) return 1;
                HCURSOR cursor = callback->HitTest(editing, hWnd, vpt, m, 0) ? callback->GetHitCursor(editing)
                                                                             : callback->GetDefCursor(editing);
                SetCursor(cursor ? cursor : LoadArrowCursor());
                return 1;
            }
            default:
                return 0;
        }
    }

private:
    CommandModeStack& stack;
};

class CommandModeStack::PickMode : public CommandMode {
public:
    explicit PickMode(CommandModeStack& s) : stack(s), mouse(s) {}
    int Class() override { return PICK_COMMAND; }
    int ID() override { return CID_STDPICK; }
    MouseCallBack* MouseProc(int* numPoints) override {
        if (numPoints) *numPoints = 1;
        return &mouse;
    }
    ChangeForegroundCallback* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return 0; }
    void EnterMode() override {
        if (stack.pickCallback) stack.pickCallback->EnterMode(stack.ip);
    }
    void ExitMode() override {
        if (stack.pickCallback) stack.pickCallback->ExitMode(stack.ip);
    }

private:
    CommandModeStack& stack;
    PickMouse mouse;
};

// The pick mode receives *this while pickCallback and pushed are not yet constructed, so its
// constructor may only store the reference.
CommandModeStack::CommandModeStack(IObjParam* editing) : ip(editing), pick(new PickMode(*this)) {
    for (int cid : {CID_OBJMOVE, CID_OBJROTATE, CID_OBJSCALE, CID_OBJSELECT})
        standards.push_back(std::make_unique<StandardMode>(cid));
    standard = standards.front().get();
}

// Defaulted here because the unique_ptr members need StandardMode and PickMode as complete types.
// Modes still pushed get no ExitMode.
CommandModeStack::~CommandModeStack() = default;

CommandMode* CommandModeStack::Current() { return pushed.empty() ? standard : pushed.back(); }

void CommandModeStack::Switch(CommandMode* before) {
    CommandMode* now = Current();
    // Pushing the mode that is already on top, or removing a covered one, leaves the current mode
    // unchanged, so nobody is notified.
    if (now == before) return;
    before->ExitMode();
    now->EnterMode();
    if (!now->ChangeFG(before)) return;
    if (ChangeForegroundCallback* foreground = now->ChangeFGProc()) foreground->callback(ip ? ip->GetTime() : 0);
}

void CommandModeStack::SetStandard(int cid) {
    // Modes leave from the top down, each hearing its own end.
    while (!pushed.empty()) {
        CommandMode* top = pushed.back();
        // Popped before its ExitMode, so a mode that looks at the stack from there no longer finds
        // itself on top.
        pushed.pop_back();
        top->ExitMode();
        if (top == pick.get()) pickCallback = nullptr;
    }
    auto it = std::find_if(standards.begin(), standards.end(), [&](auto& m) { return m->ID() == cid; });
    standard = it == standards.end() ? standards.front().get() : it->get();
}

void CommandModeStack::Push(CommandMode* mode) {
    if (!mode) return;
    CommandMode* before = Current();
    // A mode occurs at most once: pushing A onto [A, B, C] gives [B, C, A], so C exits and A
    // enters.
    pushed.erase(std::remove(pushed.begin(), pushed.end(), mode), pushed.end());
    pushed.push_back(mode);
    Switch(before);
}

void CommandModeStack::Pop() {
    if (!pushed.empty()) Remove(pushed.back());
}

void CommandModeStack::Set(CommandMode* mode) {
    if (!mode) return;
    if (pushed.empty() || pushed.back() == mode) {
        Push(mode);
        return;
    }
    // With [A, B, C], Set(A) drops C, then the older A, and ends as [B, A]. Switch runs once at
    // the end, so B hears nothing.
    CommandMode* before = Current();
    pushed.pop_back();
    pushed.erase(std::remove(pushed.begin(), pushed.end(), mode), pushed.end());
    pushed.push_back(mode);
    Switch(before);
    // The replaced pick mode told its callback of its end first.
    if (before == pick.get()) pickCallback = nullptr;
}

void CommandModeStack::Remove(CommandMode* mode) {
    CommandMode* before = Current();
    auto it = std::find(pushed.begin(), pushed.end(), mode);
    if (it == pushed.end()) return;
    pushed.erase(it);
    Switch(before);
}

bool CommandModeStack::Contains(CommandMode* mode) const {
    return std::find(pushed.begin(), pushed.end(), mode) != pushed.end();
}

void CommandModeStack::SetPick(PickModeCallback* callback) {
    if (!callback) return;
    // The running pick has to end first: its ExitMode goes to whatever pickCallback holds, which
    // is the new callback from the next line on.
    ClearPick();
    pickCallback = callback;
    Push(pick.get());
}

void CommandModeStack::ClearPick() {
    if (!Contains(pick.get())) return;
    Remove(pick.get());
    pickCallback = nullptr;
}

bool CommandModeStack::PickClick(HWND hWnd, ViewExp* vpt, IPoint2 m) {
    if (!pickCallback || Current() != pick.get() || !vpt) return false;
    // Pick may itself start another pick through SetPick. The copy shows whether pickCallback is
    // still the one that was asked; if not, the newer pick is left running.
    PickModeCallback* callback = pickCallback;
    if (!callback->HitTest(ip, hWnd, vpt, m, 0)) return false;
    if (callback->Pick(ip, vpt) && pickCallback == callback) ClearPick();
    // A hit answers true even when Pick returns 0 and the mode goes on.
    return true;
}

bool CommandModeStack::PickRightClick(ViewExp* vpt) {
    if (!pickCallback || Current() != pick.get()) return false;
    PickModeCallback* callback = pickCallback;
    // A null vpt is passed on to the callback here, unlike in PickClick. The answer is also false
    // when RightClick itself ended or replaced the pick.
    if (!callback->RightClick(ip, vpt) || pickCallback != callback) return false;
    ClearPick();
    return true;
}
