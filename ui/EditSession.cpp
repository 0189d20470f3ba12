// EditSession: opening and closing a composite's parameters, and ending
// them when the composite leaves the scene.
#include "ui/EditSession.h"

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
#include "simplecomposite/SessionAccess.h"
#include "simplecomposite/SimpleComposite.h"
#include "ui/ComponentListRollup.h"
#include "ui/PickMember.h"
#include "ui/RelativePivotRollup.h"

using tavlo::ComponentListRollup;
using tavlo::RelativePivotRollup;

namespace tavlo {

namespace {
using Access = SimpleComposite::SessionAccess;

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

EditSession::~EditSession() {
    if (InstalledCompositeEditor() == this) InstallCompositeEditor(nullptr);
}

void EditSession::BeginEditParams(SimpleComposite& composite, IObjParam* editing, ULONG flags) {
    if (!editing) return;
    SimpleComposite*& editObj = Access::EditObj();
    IObjParam*& ip = SimpleComposite::ip;
    HWND& hParams1 = SimpleComposite::hParams1;
    HWND& hParams2 = SimpleComposite::hParams2;
    // One composite at a time: one opened over another (which the host does
    // not do) takes the Delete key from it.
    if (editObj && editObj != &composite) Access::DeleteKeyUser(*editObj).Unregister();
    // Nor does it open over a running Adjust Geometry; ended as a close
    // would end it, its settings, lock and selection come back.
    if (SimpleComposite::insertPtAdjustActive && editObj) editObj->EnableInsertPtAdjustMode(false, 1);
    ip = editing;
    editObj = &composite;
    SimpleComposite::insertPtAdjustActive = false;
    RegisterNotification(&EditSession::NodeLeaving, this, NOTIFY_SCENE_PRE_DELETED_NODE);
    for (int code : kUndoCodes) RegisterNotification(&EditSession::UndoRunning, this, code);
    if (flags & BEGIN_EDIT_CREATE) {
        Access::InCreateMode(composite) = true;
        return;
    }
    Access::InCreateMode(composite) = false;
    // Should memory run out on the way, the parameters end up closed: no
    // page this call made, no tool, no Delete key and no ip are left.
    bool madePivot = false;
    bool madeList = false;
    try {
        madePivot =
            !OpenPage(ip, hParams1, IDD_RELATIVE_PIVOT, &RelativePivotRollup::Proc, IDS_BLOCK_PARAMETERS, &composite);
        // A kept list still shows the composite it showed last.
        madeList = !OpenPage(ip, hParams2, IDD_COMPONENT_LIST, &ComponentListRollup::Proc, IDS_COMPONENTS, &composite);
        if (!madeList) composite.SetupUI2();
        // Kept pages may still look as Adjust Geometry left them at the close;
        // the mode is off now.
        ShowAdjustReleased();
        DeleteModes(ip);
        SimpleComposite::moveMode = new MoveModBoxCMode(&composite, ip);
        SimpleComposite::rotateMode = new RotateModBoxCMode(&composite, ip);
        SimpleComposite::uscaleMode = new UScaleModBoxCMode(&composite, ip);
        SimpleComposite::nuscaleMode = new NUScaleModBoxCMode(&composite, ip);
        SimpleComposite::squashMode = new SquashModBoxCMode(&composite, ip);
        SimpleComposite::selectMode = new SelectModBoxCMode(&composite, ip);
        Access::SubObjLevel(composite) = 0;
        ip->SetEndResultShown(0);
        Access::DeleteKeyUser(composite).Register(ip, &composite);
        composite.NotifyDependents(FOREVER, PART_ALL, REFMSG_BEGIN_EDIT, NOTIFY_ALL, 1, nullptr);
    } catch (...) {
        // A page whose making failed was destroyed with its set-up.
        for (HWND* page : {&hParams1, &hParams2})
            if (*page && !IsWindow(*page)) *page = nullptr;
        Access::DeleteKeyUser(composite).Unregister();
        ip->SetEndResultShown(1);
        DeleteModes(ip);
        ClosePage(ip, hParams2, madeList);
        ClosePage(ip, hParams1, madePivot);
        ip = nullptr;
        editObj = nullptr;
        throw;
    }
}

void EditSession::EndEditParams(SimpleComposite& composite, IObjParam* editing, ULONG flags) {
    IObjParam* host = editing ? editing : SimpleComposite::ip;
    if (!host) return;
    if (SimpleComposite::insertPtAdjustActive) composite.EnableInsertPtAdjustMode(false, 1);
    // A kept page keeps no pick mode alive: its picks would go to a
    // composite that is no longer edited.
    if (host->GetCommandModeStack().PickCallback() == &pickMember) host->SetStdCommandMode(CID_OBJMOVE);
    // Only a running pick uses it, and this composite may be going.
    if (pickMember.attachTo == &composite) pickMember.attachTo = nullptr;
    host->SetEndResultShown(1);
    Access::DeleteKeyUser(composite).Unregister();
    const bool remove = (flags & END_EDIT_REMOVEUI) != 0;
    ClosePage(host, SimpleComposite::hParams2, remove);
    ClosePage(host, SimpleComposite::hParams1, remove);
    if (!Access::InCreateMode(composite)) {
        DeleteModes(host);
        composite.NotifyDependents(FOREVER, PART_ALL, REFMSG_END_EDIT, NOTIFY_ALL, 1, nullptr);
    }
    SimpleComposite::ip = nullptr;
    Access::EditObj() = nullptr;
    UnRegisterNotification(&EditSession::NodeLeaving, this, NOTIFY_SCENE_PRE_DELETED_NODE);
    for (int code : kUndoCodes) UnRegisterNotification(&EditSession::UndoRunning, this, code);
}

void EditSession::LetGoOfEditing(SimpleComposite& composite) {
    if (Access::EditObj() != &composite) return;
    IObjParam* ip = SimpleComposite::ip;
    if (ip && ip->GetCurEditObject() == &composite) ip->SetCurEditObject(nullptr);
    // Virtual, as the host would call it; from the destructor it is the
    // composite's own.
    composite.EndEditParams(ip, 0);
    Access::EditObj() = nullptr;
}

void EditSession::NodeLeaving(void* param, NotifyInfo* info) {
    // A node deleted with an undo entry keeps the composite alive, out of
    // the scene: its editing ends here, as for a composite deleted outright,
    // and an undo brings the node back without opening it again.
    SimpleComposite* edited = Access::EditObj();
    auto* leaving = info ? static_cast<INode*>(info->callParam) : nullptr;
    if (!edited || !leaving) return;
    ShowingNodes showing(leaving);
    edited->DoEnumDependents(&showing);
    if (showing.showsLeaving && !showing.othersShow) static_cast<EditSession*>(param)->LetGoOfEditing(*edited);
}

}  // namespace tavlo
