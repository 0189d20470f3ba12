// SimpleComposite: opening and closing the editing user interface.
#include "simplecomposite/SimpleComposite.h"

#include "host/app/IObjParam.h"
#include "host/app/MoveModBoxCMode.h"
#include "host/app/NUScaleModBoxCMode.h"
#include "host/app/RotateModBoxCMode.h"
#include "host/app/SelectModBoxCMode.h"
#include "host/app/SquashModBoxCMode.h"
#include "host/app/UScaleModBoxCMode.h"
#include "host/foundation/Interval.h"
#include "host/refs/Notify.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "ui/ComponentListRollup.h"
#include "ui/PickMember.h"
#include "ui/RelativePivotRollup.h"

HWND SimpleComposite::hParams1 = nullptr;
HWND SimpleComposite::hParams2 = nullptr;

namespace {
// BeginEditParams: the object is being created. EndEditParams: the host
// removes the user interface.
constexpr ULONG BEGIN_EDIT_CREATE = 1;
constexpr ULONG END_EDIT_REMOVEUI = 1;

// A kept page is re-pointed at composite (answering true); a page the
// panel destroyed meanwhile is made again.
bool OpenPage(IObjParam* ip, HWND& page, int templateId, DLGPROC proc, int title, SimpleComposite* composite) {
    if (page && IsWindow(page)) {
        SetWindowLongPtr(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(composite));
        return true;
    }
    page = ip->AddRollupPage(hInstance, templateId, proc, GetString(title), reinterpret_cast<LPARAM>(composite), 0,
                             ROLLUP_CAT_STANDARD);
    return false;
}

// The start and end of an undo and of a redo.
constexpr int kUndoCodes[] = {NOTIFY_SCENE_PRE_UNDO, NOTIFY_SCENE_UNDO, NOTIFY_SCENE_PRE_REDO, NOTIFY_SCENE_REDO};

// The six Component-level tools, in the order they are made and removed.
CommandMode** const kModes[] = {&SimpleComposite::moveMode,   &SimpleComposite::rotateMode,
                                &SimpleComposite::uscaleMode, &SimpleComposite::nuscaleMode,
                                &SimpleComposite::squashMode, &SimpleComposite::selectMode};

// Modes of a composite opened before without being closed (which the host
// does not do) go first.
void DeleteModes(IObjParam* ip) {
    for (CommandMode** mode : kModes) {
        if (!*mode) continue;
        ip->DeleteMode(*mode);
        delete *mode;
        *mode = nullptr;
    }
}

void ShowAdjustReleased() {
    EnableWindow(GetDlgItem(SimpleComposite::hParams2, IDC_COMPONENT_LIST), 1);
    if (ICustButton* adjust = GetICustButton(GetDlgItem(SimpleComposite::hParams1, IDC_ADJUST_GEOMETRY))) {
        adjust->SetCheck(false);
        ReleaseICustButton(adjust);
    }
}

// Which scene nodes show a composite, through pipelines: the node that
// is leaving, and whether any other node still does.
class ShowingNodes : public DependentEnumProc {
public:
    explicit ShowingNodes(INode* leaving) : leaving_(leaving) {}
    int proc(ReferenceMaker* maker) override {
        auto* node = dynamic_cast<INode*>(maker);
        if (!node) return DEP_ENUM_CONTINUE;
        if (node == leaving_)
            showsLeaving = true;
        else if (GetCOREInterface()->GetScene().Contains(node))
            othersShow = true;
        return DEP_ENUM_SKIP;
    }
    bool showsLeaving = false;
    bool othersShow = false;

private:
    INode* leaving_;
};

void ClosePage(IObjParam* ip, HWND& page, bool remove) {
    if (!page) return;
    if (remove) {
        ip->DeleteRollupPage(page);
        page = nullptr;
    } else {
        SetWindowLongPtr(page, GWLP_USERDATA, 0);
    }
}
}  // namespace

void SimpleComposite::BeginEditParams(IObjParam* editing, ULONG flags, Animatable*) {
    if (!editing) return;
    // One composite at a time: one opened over another (which the host does
    // not do) takes the Delete key from it.
    if (editObj && editObj != this) editObj->deleteKeyUser.Unregister();
    // Nor does it open over a running Adjust Geometry; ended as a close
    // would end it, its settings, lock and selection come back.
    if (insertPtAdjustActive && editObj) editObj->EnableInsertPtAdjustMode(false, 1);
    ip = editing;
    editObj = this;
    insertPtAdjustActive = false;
    RegisterNotification(&SimpleComposite::NodeLeaving, nullptr, NOTIFY_SCENE_PRE_DELETED_NODE);
    for (int code : kUndoCodes) RegisterNotification(&SimpleComposite::UndoRunning, nullptr, code);
    if (flags & BEGIN_EDIT_CREATE) {
        inCreateMode = true;
        return;
    }
    inCreateMode = false;
    OpenPage(ip, hParams1, IDD_RELATIVE_PIVOT, &RelativePivotRollup::Proc, IDS_BLOCK_PARAMETERS, this);
    // A kept list still shows the composite it showed last.
    if (OpenPage(ip, hParams2, IDD_COMPONENT_LIST, &ComponentListRollup::Proc, IDS_COMPONENTS, this)) SetupUI2();
    // Kept pages may still look as Adjust Geometry left them at the close;
    // the mode is off now.
    ShowAdjustReleased();
    DeleteModes(ip);
    moveMode = new MoveModBoxCMode(this, ip);
    rotateMode = new RotateModBoxCMode(this, ip);
    uscaleMode = new UScaleModBoxCMode(this, ip);
    nuscaleMode = new NUScaleModBoxCMode(this, ip);
    squashMode = new SquashModBoxCMode(this, ip);
    selectMode = new SelectModBoxCMode(this, ip);
    subObjLevel = 0;
    ip->SetEndResultShown(0);
    deleteKeyUser.Register(ip, this);
    NotifyDependents(FOREVER, PART_ALL, REFMSG_BEGIN_EDIT, NOTIFY_ALL, 1, nullptr);
}

void SimpleComposite::EndEditParams(IObjParam* editing, ULONG flags, Animatable*) {
    IObjParam* host = editing ? editing : ip;
    if (!host) return;
    if (insertPtAdjustActive) EnableInsertPtAdjustMode(false, 1);
    // A kept page keeps no pick mode alive: its picks would go to a
    // composite that is no longer edited.
    if (host->GetCommandModeStack().PickCallback() == &pickMember) host->SetStdCommandMode(CID_OBJMOVE);
    // Only a running pick uses it, and this composite may be going.
    if (pickMember.attachTo == this) pickMember.attachTo = nullptr;
    host->SetEndResultShown(1);
    deleteKeyUser.Unregister();
    const bool remove = (flags & END_EDIT_REMOVEUI) != 0;
    ClosePage(host, hParams2, remove);
    ClosePage(host, hParams1, remove);
    if (!inCreateMode) {
        DeleteModes(host);
        NotifyDependents(FOREVER, PART_ALL, REFMSG_END_EDIT, NOTIFY_ALL, 1, nullptr);
    }
    ip = nullptr;
    editObj = nullptr;
    UnRegisterNotification(&SimpleComposite::NodeLeaving, nullptr, NOTIFY_SCENE_PRE_DELETED_NODE);
    for (int code : kUndoCodes) UnRegisterNotification(&SimpleComposite::UndoRunning, nullptr, code);
}

void SimpleComposite::LetGoOfEditing() {
    if (editObj != this) return;
    if (ip && ip->GetCurEditObject() == this) ip->SetCurEditObject(nullptr);
    // Virtual, as the host would call it; from the destructor it is this class's.
    EndEditParams(ip, 0);
    editObj = nullptr;
}

void SimpleComposite::NodeLeaving(void*, NotifyInfo* info) {
    // A node deleted with an undo entry keeps the composite alive, out of
    // the scene: its editing ends here, as for a composite deleted outright,
    // and an undo brings the node back without opening it again.
    SimpleComposite* edited = editObj;
    auto* leaving = info ? static_cast<INode*>(info->callParam) : nullptr;
    if (!edited || !leaving) return;
    ShowingNodes showing(leaving);
    edited->DoEnumDependents(&showing);
    if (showing.showsLeaving && !showing.othersShow) edited->LetGoOfEditing();
}
