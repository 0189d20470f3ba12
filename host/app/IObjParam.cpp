/*
 * Holds the state of an editing session: the object being edited, its sub-object level, the
 * transform modes it hands over and the picked tool. SetCurEditObject resets level and modes,
 * SetSubObjectLevel asks the object for new modes, and UseTool makes the picked tool's handed mode
 * or a standard one current. HandedMode reads xformModes_, so the running mode has to be looked up
 * before that field or tool_ is overwritten. Node selection is not stored here but read from the
 * nodes' own flags, while rollup pages and command modes are passed on to the panel and the mode
 * stack.
 */
#include "host/app/IObjParam.h"

#include "host/app/EventUser.h"
#include "host/app/NodeHitTest.h"
#include "host/app/PickNodeCallback.h"
#include "host/objects/Object.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/WinApi.h"

#include <algorithm>

IObjParam::IObjParam() : viewport_(new ViewExp()) {
    viewportWindow_ = CreateHostWindow(WindowKind::Viewport, L"Perspective", RECT{0, 0, 640, 480});
}

// Defined here because the header only declares ViewExp, and the unique_ptr needs the complete
// type to destroy it.
IObjParam::~IObjParam() { DestroyWindow(viewportWindow_); }

// Without an object the node is still created, with an empty name.
INode* IObjParam::CreateObjectNode(Object* object) {
    WStr name;
    if (object) object->InitNodeName(name);
    return GetScene().CreateNode(object, name.data());
}

int IObjParam::GetSelNodeCount() {
    Scene& scene = GetScene();
    int count = 0;
    for (int i = 0; i < scene.NodeCount(); ++i) count += scene.GetNode(i)->Selected() ? 1 : 0;
    return count;
}

INode* IObjParam::GetSelNode(int i) {
    if (i < 0) return nullptr;
    Scene& scene = GetScene();
    for (int n = 0; n < scene.NodeCount(); ++n) {
        INode* node = scene.GetNode(n);
        // i is counted down only at selected nodes. With B and C selected out of A, B, C and i =
        // 1, B lowers i to 0 and C is returned; an index past the selection runs off the end and
        // gives null.
        if (node->Selected() && i-- == 0) return node;
    }
    return nullptr;
}

// A null node with clearSel set simply empties the selection.
void IObjParam::SelectNode(INode* node, int clearSel) {
    if (clearSel) ClearNodeSelection();
    if (node) node->SetSelected(true);
}

void IObjParam::ClearNodeSelection() {
    Scene& scene = GetScene();
    for (int i = 0; i < scene.NodeCount(); ++i) scene.GetNode(i)->SetSelected(false);
}

void IObjParam::GetModContexts(ModContextList& list, INodeTab& nodes) {
    if (!curEditObject_) return;
    Scene& scene = GetScene();
    for (int i = 0; i < scene.NodeCount(); ++i) {
        INode* node = scene.GetNode(i);
        Object* object = node->GetObjectRef();
        if (!object || (object != curEditObject_ && object->FindBaseObject() != curEditObject_)) continue;
        // Each match adds one entry to both lists, so they stay parallel if the caller passed them
        // in with equal lengths.
        nodes.Append(1, &node);
        ModContext* none = nullptr;
        list.Append(1, &none);
    }
}

ViewExp* IObjParam::GetActiveViewExp() { return viewport_.get(); }
HWND IObjParam::GetActiveViewportWindow() { return viewportWindow_; }
// The null test comes first so that a null handle never matches, even if the viewport window
// itself were null.
ViewExp* IObjParam::GetViewExp(HWND hWnd) { return hWnd && hWnd == viewportWindow_ ? viewport_.get() : nullptr; }

INode* IObjParam::PickNode(HWND hWnd, IPoint2& pt, PickNodeCallback* filt) {
    ViewExp* vpt = GetViewExp(hWnd);
    if (!vpt) return nullptr;
    const auto accept = [filt](INode* node) { return !filt || filt->Filter(node) != 0; };
    // The closest hit is dereferenced below, so a count of zero has to return here. Without a
    // filter every node is accepted.
    if (NodeHitTest::HitNodes(*vpt, GetScene(), GetTime(), pt, accept) == 0) return nullptr;
    return vpt->GetClosestHit()->nodeRef;
}

Object* IObjParam::GetCurEditObject() { return curEditObject_; }

void IObjParam::SetCurEditObject(Object* object) {
    // The tools of the object let go stop with it.
    if (CommandMode* running = HandedMode(tool_)) modes.Remove(running);
    // The picked tool in tool_ is kept across objects; only the modes handed over by the old
    // object are dropped.
    curEditObject_ = object;
    subObjectLevel_ = 0;
    xformModes_ = XFormModes();
}

void IObjParam::SetSubObjectLevel(int level, BOOL) {
    subObjectLevel_ = level < 0 ? 0 : level;
    // Taken before xformModes_ is replaced, to compare with what the object hands over for the
    // same tool at the new level.
    CommandMode* running = HandedMode(tool_);
    // Starts empty, so a mode the object does not fill in ends up null instead of keeping the
    // previous level's pointer.
    XFormModes handed;
    if (curEditObject_) curEditObject_->ActivateSubobjSel(level, handed);
    xformModes_ = handed;
    // If the object hands over the same mode again, it keeps running; it is removed only when the
    // tool's mode is now another one or null.
    if (running && running != HandedMode(tool_)) modes.Remove(running);
}

CommandMode* IObjParam::HandedMode(Tool tool) const {
    switch (tool) {
        case Tool::Move:
            return xformModes_.move;
        case Tool::Rotate:
            return xformModes_.rotate;
        case Tool::NUScale:
            return xformModes_.scale;
        case Tool::UScale:
            return xformModes_.uscale;
        case Tool::Squash:
            return xformModes_.squash;
        case Tool::Select:
            return xformModes_.select;
    }
    return nullptr;
}

void IObjParam::UseTool(Tool tool) {
    // Must be read before tool_ changes, since it is the old tool's mode that has to go.
    CommandMode* before = HandedMode(tool_);
    tool_ = tool;
    // At level 0 the object itself is transformed, so a standard mode is used whatever xformModes_
    // holds.
    CommandMode* mode = subObjectLevel_ > 0 ? HandedMode(tool) : nullptr;
    // The old sub-object mode leaves before the new one is pushed, so switching tools does not
    // pile them up on the stack.
    if (before && before != mode) modes.Remove(before);
    if (mode) {
        modes.Push(mode);
        return;
    }
    switch (tool) {
        case Tool::Rotate:
            modes.SetStandard(CID_OBJROTATE);
            break;
        case Tool::NUScale:
        case Tool::UScale:
        case Tool::Squash:
            modes.SetStandard(CID_OBJSCALE);
            break;
        case Tool::Select:
            modes.SetStandard(CID_OBJSELECT);
            break;
        case Tool::Move:
            modes.SetStandard(CID_OBJMOVE);
            break;
    }
}

void IObjParam::SetToolButtonState(int button, BOOL pressed) {
    // Removing the button first keeps it in the list at most once, so a single release undoes any
    // number of presses.
    pressedButtons_.erase(std::remove(pressedButtons_.begin(), pressedButtons_.end(), button), pressedButtons_.end());
    if (pressed) pressedButtons_.push_back(button);
}

bool IObjParam::IsToolButtonPressed(int button) const {
    return std::find(pressedButtons_.begin(), pressedButtons_.end(), button) != pressedButtons_.end();
}

int IObjParam::GetSubObjectLevel() { return subObjectLevel_; }

void IObjParam::PipeSelLevelChanged() { ++pipeSelLevelChanges_; }

HWND IObjParam::AddRollupPage(HINSTANCE module, int dlgTemplate, DLGPROC proc, const wchar_t* title, LPARAM param,
                              DWORD flags, int category) {
    return panel.AddPage(module, dlgTemplate, proc, title, param, flags, category);
}

void IObjParam::DeleteRollupPage(HWND hRollup) { panel.DeletePage(hRollup); }

CommandMode* IObjParam::GetCommandMode() { return modes.Current(); }
void IObjParam::SetStdCommandMode(int cid) { modes.SetStandard(cid); }
void IObjParam::PushCommandMode(CommandMode* mode) { modes.Push(mode); }
void IObjParam::DeleteMode(CommandMode* mode) {
    if (!mode) return;
    // The mouse sequence is cancelled while the mode is still on the stack, before anything
    // forgets it.
    mouse_.AbortSequenceOf(mode);
    modes.Remove(mode);
    // One mode may be handed over for several tools, so all six pointers are checked; one left
    // behind would dangle once the owner deletes the mode.
    for (CommandMode** handed : {&xformModes_.move, &xformModes_.rotate, &xformModes_.scale, &xformModes_.uscale,
                                 &xformModes_.squash, &xformModes_.select})
        if (*handed == mode) *handed = nullptr;
}
void IObjParam::SetPickMode(PickModeCallback* callback) { modes.SetPick(callback); }
void IObjParam::ClearPickMode() { modes.ClearPick(); }

// For the known id this is the address of a member: the caller casts it to TransformSettings and
// must not delete it.
void* IObjParam::GetInterface(ULONG id) { return id == I_TRANSFORM_SETTINGS ? &settings_ : nullptr; }
int IObjParam::GetRefCoordSys() { return refCoordSys_; }
void IObjParam::SetRefCoordSys(int value) { refCoordSys_ = value; }
int IObjParam::GetPivotMode() { return pivotMode_; }
void IObjParam::SetPivotMode(int value) { pivotMode_ = value; }
void IObjParam::LockTransformSettings() { ++settingsLocks_; }
void IObjParam::UnlockTransformSettings() {
    // An unlock without a lock is ignored, so it cannot cancel a later lock.
    if (settingsLocks_ > 0) --settingsLocks_;
}
int IObjParam::IsCentreShared() { return centreShared_ ? 1 : 0; }

void IObjParam::RegisterDeleteUser(EventUser* user) {
    // Null and already registered users are ignored, so one UnRegisterDeleteUser is enough however
    // often a user registered.
    if (user && std::find(deleteUsers.begin(), deleteUsers.end(), user) == deleteUsers.end())
        deleteUsers.push_back(user);
}

void IObjParam::UnRegisterDeleteUser(EventUser* user) {
    deleteUsers.erase(std::remove(deleteUsers.begin(), deleteUsers.end(), user), deleteUsers.end());
}

void IObjParam::PressDeleteKey() {
    // A user may unregister itself (or another) while it is told.
    const std::vector<EventUser*> users = deleteUsers;
    // The loop runs over the copy but checks the live list each time: a user removed by an earlier
    // one is not told, and one added meanwhile first hears of the next press.
    for (EventUser* user : users)
        if (std::find(deleteUsers.begin(), deleteUsers.end(), user) != deleteUsers.end()) user->Notify();
}

IObjParam* GetEditingInterface() {
    // Built on the first call and kept until the program ends.
    static IObjParam application;
    return &application;
}
