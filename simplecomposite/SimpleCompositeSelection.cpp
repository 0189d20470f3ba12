// SimpleComposite: the selected and hidden flags of the components.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentIterator.h"
#include "compositebase/NestingWalk.h"
#include "host/app/IObjParam.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldEntry.h"
#include "host/viewport/HitRecord.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/GeometryCache.h"
#include "simplecomposite/OperandSelectionChangeRestore.h"
#include "simplecomposite/OpSelectionRestore.h"

using tavlo::HoldEntry;
using tavlo::HoldMark;
using tavlo::NestingWalk;

namespace {
// The interface id asked of a nested container when counting; the count
// needs only its IComponent part, so nothing is stored for it.
constexpr ULONG I_COUNTED = 4240;
}  // namespace

void SimpleComposite::SelectOp(int index, int select) {
    // A bit past the columns would be the selection a later component starts with.
    if (select && (index < 0 || index >= NumRefCols())) return;
    if (theHold.Holding()) theHold.Put(new OpSelectionRestore(this, index));
    const bool current = cache_->SelectedColumnsCurrent(selBits);
    const bool was = selBits[index];
    selBits.Set(index, select != 0);
    if (current) cache_->SelectionChanged(selBits, index, was, selBits[index]);
    if (!select) ClearInnerSelection(index);
}

void SimpleComposite::ClearInnerSelection(int index) {
    // Level by level: the inner container does the same for its own.
    auto* object = static_cast<Object*>(componentObjects[index]);
    if (!object) return;
    Object* base = object->FindBaseObject();
    if (auto* inner = base ? static_cast<IComponent*>(base->GetInterface(I_COMPONENT)) : nullptr)
        inner->ClearSelection();
}

void SimpleComposite::ClearSelection() {
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    ComponentIterator* it = MakeIterator();
    if (!it) return;
    for (it->First(); !it->IsDone(); it->Next())
        if (it->Selected()) static_cast<IComponent*>(this)->SelectOp(it->SubObjIndex(), 0);
    it->DeleteThis();
}

int SimpleComposite::GetSubSelectionCount() {
    const NestingWalk level(this);
    if (!level.Allowed()) return 0;
    // Only components count, hidden ones too: a hole left by a deleted object
    // keeps its flag for the undo, and bits past the columns mean nothing.
    int count = 0;
    ComponentIterator* it = MakeIterator();
    if (!it) return count;
    for (it->First(); !it->IsDone(); it->Next()) {
        if (it->Selected()) ++count;
        if (it->Hidden()) continue;
        if (IComponent* inner = it->GetComponent(nullptr, I_COUNTED)) {
            count += inner->GetSubSelectionCount();
            inner->DisposeTemporary();
        }
    }
    it->DeleteThis();
    return count;
}

void SimpleComposite::HideOp(int i, int hide) {
    // As for the selection: a flag past the columns would hide a later component.
    if (i < 0 || i >= NumRefCols() || hiddenBits[i] == (hide != 0)) return;
    hiddenBits.Set(i, hide != 0);
    // The caller sends the change, but what this composite built from its
    // visible components (box, meshes, classification) is stale already.
    Invalidate(PART_ALL);
}

void SimpleComposite::ClearSelection(int) {
    static_cast<IComponent*>(this)->ClearSelection();
    SendChange(PART_SELECT);
    SetupUI2();
    Invalidate(PART_ALL);
    if (ip) ip->PipeSelLevelChanged();
    SendChange(PART_SELECT);
    SendStructureChanged();
}

void SimpleComposite::SelectSubComponent(HitRecord* hitRec, BOOL selected, BOOL all, BOOL invert) {
    // A failure takes back the selection changes made so far.
    HoldMark mark;
    HoldEntry entry(!theHold.Holding());
    if (theHold.Holding()) theHold.Put(new OperandSelectionChangeRestore());
    for (HitRecord* hit = hitRec; hit; hit = all ? hit->Next() : nullptr) {
        const int index = SubObjectIndex(hit);
        // Outside selBits a toggle selects, which SelectOp then ignores.
        const int state = invert ? (selBits[index] ? 0 : 1) : selected;
        // A stale hit naming no component would throw out of the deselection
        // with this call's hold still open; it changes nothing, so it is passed over.
        if (!state && (index < 0 || index >= NumRefCols())) continue;
        static_cast<IComponent*>(this)->SelectOp(index, state);
    }
    SendChange(PART_SELECT);
    SendStructureChanged();
    SetupUI2();
    Invalidate(PART_ALL);
    mark.Done();
    entry.Accept(GetString(IDS_SELECT_COMPONENT));
}
