#include "host/app/CommandModeStack.h"

#include "host/app/PickModeCallback.h"

#include <algorithm>

class CommandModeStack::StandardMode : public CommandMode {
public:
    explicit StandardMode(int cid) : id(cid) {}
    int ID() override { return id; }

private:
    int id;
};

class CommandModeStack::PickMode : public CommandMode {
public:
    explicit PickMode(CommandModeStack& s) : stack(s) {}
    int ID() override { return CID_STDPICK; }
    void EnterMode() override {
        if (stack.pickCallback) stack.pickCallback->EnterMode(stack.ip);
    }
    void ExitMode() override {
        if (stack.pickCallback) stack.pickCallback->ExitMode(stack.ip);
    }

private:
    CommandModeStack& stack;
};

CommandModeStack::CommandModeStack(IObjParam* editing) : ip(editing), pick(new PickMode(*this)) {
    for (int cid : {CID_OBJMOVE, CID_OBJROTATE, CID_OBJSCALE, CID_OBJSELECT})
        standards.push_back(std::make_unique<StandardMode>(cid));
    standard = standards.front().get();
}

CommandModeStack::~CommandModeStack() = default;

CommandMode* CommandModeStack::Current() { return pushed.empty() ? standard : pushed.back(); }

void CommandModeStack::Switch(CommandMode* before) {
    CommandMode* now = Current();
    if (now == before) return;
    before->ExitMode();
    now->EnterMode();
}

void CommandModeStack::SetStandard(int cid) {
    // Modes leave from the top down, each hearing its own end.
    while (!pushed.empty()) {
        CommandMode* top = pushed.back();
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
    pushed.erase(std::remove(pushed.begin(), pushed.end(), mode), pushed.end());
    pushed.push_back(mode);
    Switch(before);
}

void CommandModeStack::Remove(CommandMode* mode) {
    CommandMode* before = Current();
    auto it = std::find(pushed.begin(), pushed.end(), mode);
    if (it == pushed.end()) return;
    pushed.erase(it);
    if (before == mode) {
        mode->ExitMode();
        Current()->EnterMode();
    }
}

void CommandModeStack::SetPick(PickModeCallback* callback) {
    if (!callback) return;
    ClearPick();
    pickCallback = callback;
    Push(pick.get());
}

void CommandModeStack::ClearPick() {
    if (std::find(pushed.begin(), pushed.end(), pick.get()) == pushed.end()) return;
    Remove(pick.get());
    pickCallback = nullptr;
}

bool CommandModeStack::PickClick(HWND hWnd, ViewExp* vpt, IPoint2 m) {
    if (!pickCallback || Current() != pick.get() || !vpt) return false;
    PickModeCallback* callback = pickCallback;
    if (!callback->HitTest(ip, hWnd, vpt, m, 0)) return false;
    if (callback->Pick(ip, vpt) && pickCallback == callback) ClearPick();
    return true;
}

bool CommandModeStack::PickRightClick(ViewExp* vpt) {
    if (!pickCallback || Current() != pick.get()) return false;
    PickModeCallback* callback = pickCallback;
    if (!callback->RightClick(ip, vpt) || pickCallback != callback) return false;
    ClearPick();
    return true;
}
