// EditSession: the component list of the "Components" page, its refills
// and its buttons.
#include "ui/EditSession.h"

#include "component/ComponentIterator.h"
#include "component/ComponentWalk.h"
#include "host/app/IObjParam.h"
#include "host/foundation/Interval.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldEntry.h"
#include "host/refs/Notify.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/OperandSelectionChangeRestore.h"
#include "simplecomposite/SessionAccess.h"
#include "simplecomposite/SimpleComposite.h"
#include "ui/HeldButton.h"

#include <algorithm>
#include <cstdint>

using tavlo::ComponentWalk;
using tavlo::HeldButton;
using tavlo::HoldEntry;
using tavlo::HoldMark;

namespace tavlo {

namespace {

using Access = SimpleComposite::SessionAccess;

// States of a custom button of the page.
constexpr int kEnabled = 0;
constexpr int kDisabled = 1;
constexpr int kHidden = 2;

// A device context of a window, released however its use ends.
class HeldDC {
public:
    explicit HeldDC(HWND hwnd) : hwnd_(hwnd), dc_(GetDC(hwnd)) {}
    HeldDC(const HeldDC&) = delete;
    HeldDC& operator=(const HeldDC&) = delete;
    ~HeldDC() { ReleaseDC(hwnd_, dc_); }
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

void SetButtonState(HWND page, int id, int state) {
    HWND hwnd = GetDlgItem(page, id);
    const HeldButton button(hwnd);
    if (!button) return;
    switch (state) {
        case kEnabled:
            button->Enable();
            ShowWindow(hwnd, SW_SHOWNA);
            break;
        case kDisabled:
            button->Disable();
            ShowWindow(hwnd, SW_SHOWNA);
            break;
        case kHidden:
            ShowWindow(hwnd, SW_HIDE);
            break;
        default:
            break;
    }
}

LPARAM Text(const wchar_t* s) { return reinterpret_cast<LPARAM>(s); }

}  // namespace

EditSession::WaitingRefills& EditSession::Waiting() {
    // An undo whose end was never told (the editing ended during it, or a
    // host does not tell the end after a record threw) holds nothing back
    // once it is over.
    if (waiting_.undoing && !theHold.RestoreOrRedoing()) waiting_.undoing = false;
    return waiting_;
}

void EditSession::RefillList(SimpleComposite& composite) {
    if (&composite == Access::EditObj()) {
        WaitingRefills& w = Waiting();
        if (w.undoing || w.batches > 0) {
            w.waiting = true;
            return;
        }
    }
    composite.SetupUI2();
}

void EditSession::RefillWaitingList() {
    WaitingRefills& w = Waiting();
    if (!w.waiting || w.undoing || w.batches > 0) return;
    w.waiting = false;
    if (SimpleComposite* edited = Access::EditObj()) edited->SetupUI2();
}

void EditSession::UndoRunning(void* param, NotifyInfo* info) {
    if (!info || !param) return;
    auto& session = *static_cast<EditSession*>(param);
    WaitingRefills& w = session.Waiting();
    switch (info->intcode) {
        case NOTIFY_SCENE_PRE_UNDO:
        case NOTIFY_SCENE_PRE_REDO:
            w.undoing = true;
            break;
        case NOTIFY_SCENE_UNDO:
        case NOTIFY_SCENE_REDO:
            w.undoing = false;
            session.RefillWaitingList();
            break;
        default:
            break;
    }
}

void EditSession::BeginRefillBatch() { ++Waiting().batches; }

void EditSession::EndRefillBatch() noexcept {
    if (--Waiting().batches > 0) return;
    // A refill that fails leaves the list empty; the change it follows stands.
    try {
        RefillWaitingList();
    } catch (...) {}
}

void EditSession::FillList(SimpleComposite& composite) {
    // Only the composite being edited owns the page; a refill asked of
    // another one (an undo of its edits, say) must not show its components
    // in this composite's list.
    HWND page = SimpleComposite::hParams2;
    if (!SimpleComposite::ip || !page || Access::EditObj() != &composite) return;
    // This refill answers whatever was waiting.
    Waiting().waiting = false;
    HWND list = GetDlgItem(page, IDC_COMPONENT_LIST);
    // Made before the list is emptied: a refill that cannot walk the
    // components fails instead of showing none of them.
    ComponentWalk walk(composite, ComponentWalk::kMustStart);
    const HeldDC dc(list);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    int selected = 0;
    try {
        for (; !walk.Done(); walk.Next()) {
            const int i = walk->SubObjIndex();
            if (composite.IsSubObjHidden(i)) continue;
            // A column grown through the references alone has no name entry:
            // it is unnamed, not an error in the middle of a refill.
            const wchar_t* name = composite.ComponentName(i);
            if (!name || !*name) continue;
            widest = std::max(widest, static_cast<int>(DLGetTextExtent(dc.get(), name).cx));
            const LRESULT item = SendMessage(list, LB_ADDSTRING, 0, Text(name));
            SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(item), i);
            if (composite.IsSubObjSelected(i)) {
                SendMessage(list, LB_SETSEL, 1, item);
                ++selected;
            }
        }
    } catch (...) {
        // Empty rather than a part of the components, which would look whole.
        SendMessage(list, LB_RESETCONTENT, 0, 0);
        throw;
    }
    SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
    UpdateButtons(composite, selected);
}

void EditSession::SelectFromList(SimpleComposite& composite) {
    // A failure takes back the selection changes made so far.
    HoldMark mark;
    HoldEntry entry(!theHold.Holding());
    if (theHold.Holding()) theHold.Put(new OperandSelectionChangeRestore());
    HWND list = GetDlgItem(SimpleComposite::hParams2, IDC_COMPONENT_LIST);
    const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
    int selected = 0;
    for (LRESULT item = 0; item < count; ++item) {
        const LRESULT state = SendMessage(list, LB_GETSEL, static_cast<WPARAM>(item), 0);
        if (state == LB_ERR) continue;
        if (state > 0) ++selected;
        const LRESULT index = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
        // An item that names no column (a list not refilled after a change)
        // selects nothing.
        if (index < 0 || index >= composite.NumRefCols()) continue;
        const int i = static_cast<int>(index);
        if (state > 0 && !composite.IsSubObjSelected(i)) composite.SelectOp(i, 1);
        if (state == 0 && composite.IsSubObjSelected(i)) composite.SelectOp(i, 0);
    }
    UpdateButtons(composite, selected);
    composite.NotifyDependents(FOREVER, PART_SELECT, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
    composite.NotifyDependents(FOREVER, static_cast<PartID>(reinterpret_cast<std::uintptr_t>(&composite)),
                               REFMSG_SUBANIM_STRUCTURE_CHANGED, NOTIFY_ALL, 1, nullptr);
    composite.Invalidate(PART_ALL);
    mark.Done();
    entry.Accept(GetString(IDS_SELECT_COMPONENT));
    Interface* core = SimpleComposite::ip ? SimpleComposite::ip : GetCOREInterface();
    core->RedrawViews(core->GetTime(), REDRAW_NORMAL);
}

void EditSession::UpdateButtons(SimpleComposite& composite, int selectedCount) {
    HWND page = SimpleComposite::hParams2;
    if (!page) return;
    // Adjust Geometry selects every component for itself and takes the
    // buttons for its whole run, whatever refills the list meanwhile.
    const bool adjusting = SimpleComposite::insertPtAdjustActive;
    HWND rename = GetDlgItem(page, IDC_RENAME);
    EnableWindow(rename, !adjusting && selectedCount == 1 && composite.IsButtonEnabled(SimpleComposite::kRenameButton));
    ShowWindow(rename, composite.IsButtonVisible(SimpleComposite::kRenameButton) ? SW_SHOWNA : SW_HIDE);
    const bool extract = !adjusting && selectedCount > 0 && composite.IsButtonEnabled(SimpleComposite::kExtractButton);
    const bool attach = !adjusting && composite.IsButtonEnabled(SimpleComposite::kAttachButton);
    SetButtonState(page, IDC_EXTRACT,
                   !composite.IsButtonVisible(SimpleComposite::kExtractButton) ? kHidden
                   : extract                                                   ? kEnabled
                                                                               : kDisabled);
    SetButtonState(page, IDC_ATTACH,
                   !composite.IsButtonVisible(SimpleComposite::kAttachButton) ? kHidden
                   : attach                                                   ? kEnabled
                                                                              : kDisabled);
}

}  // namespace tavlo
