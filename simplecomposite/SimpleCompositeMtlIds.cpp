// SimpleComposite's material IDs: gathered from and given to the visible
// components in index order.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentWalk.h"
#include "compositebase/NestingWalk.h"
#include "host/app/IObjParam.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldEntry.h"
#include "materialids/MtlIdProps.h"
#include "simplecomposite/AssignedMtlIDRestore.h"

#include <iterator>

using tavlo::AssignedMtlIDRestore;
using tavlo::ComponentWalk;
using tavlo::MTLID_VIA_MODIFIER;
using tavlo::NestingWalk;
using tavlo::UnrecordedEdit;

namespace {

constexpr MtlID kNoMtlID = 0xFFFF;

// The nested composite a component stands for: its object answers the
// composite material-ID part and has no modifier pipeline of its own.
ICompositeSubMtlAPI* NestedComposite(Object* obj) {
    Object* base = obj ? obj->FindBaseObject() : nullptr;
    if (!base || base != obj) return nullptr;
    return static_cast<ICompositeSubMtlAPI*>(base->GetInterface(I_COMPOSITE_SUBMTL));
}

// Gives component column of composite id: a nested composite as a whole,
// anything else through a material modifier on its pipeline. A pipeline
// made for an object only this column refers to takes the column's slot.
void GiveMtlID(SimpleComposite& composite, int column, Object* obj, ModContext* mc, MtlID id) {
    if (ICompositeSubMtlAPI* nested = NestedComposite(obj))
        nested->SetMtlID(mc, id);
    else
        MtlIdProps(obj).ApplyMtlID(id, MTLID_VIA_MODIFIER, &composite, 1 + 2 * column);
}

// Runs give, which gives the components IDs. Should it fail, what it changed
// is undone through its records, so that the failure passes on with the
// composite as it was: inside the caller's open hold, or outside any hold in
// a hold of its own that keeps no entry (callers outside a hold expect none).
template <class Give>
void AllOrNothing(Give give) {
    UnrecordedEdit edit;
    give();
    edit.Done();
}

}  // namespace

int SimpleComposite::GetMtlIDSet(ModContext* mc, int filter, std::set<unsigned short>& ids, bool& incomplete) {
    const NestingWalk level(this);
    if (!level.Allowed()) {
        incomplete = true;
        return 0;
    }
    if (assignedMtlID != kNoMtlID) ids.insert(assignedMtlID);
    ComponentWalk walk(*this);
    // Without a walk no component was asked: the set is not the whole answer.
    if (!walk.Started()) incomplete = true;
    for (; !walk.Done(); walk.Next()) {
        if (walk->Hidden()) continue;
        if (filter == MTLID_FILTER_SELECTED && !walk->Selected()) continue;
        if (filter == MTLID_FILTER_UNSELECTED && walk->Selected()) continue;
        Object* obj = walk->GetComponentObject();
        if (ICompositeSubMtlAPI* nested = NestedComposite(obj))
            nested->GetMtlIDSet(mc, MTLID_FILTER_ALL, ids, incomplete);
        else if (!MtlIdProps(obj).CollectMtlIDs(ids, true))
            incomplete = true;
    }
    return static_cast<int>(ids.size());
}

int SimpleComposite::GetMaxMtlID(ModContext* mc) {
    std::set<unsigned short> ids;
    bool incomplete = false;
    GetMtlIDSet(mc, MTLID_FILTER_ALL, ids, incomplete);
    return ids.empty() ? 0 : *ids.rbegin();
}

int SimpleComposite::HasFaceSelection(ModContext*) {
    if (subObjLevel == 0 || editObj != this) return 0;
    // A component, hidden or not, must be selected: a hole left by a deleted
    // object keeps its flag, but there is nothing there to give an ID.
    for (ComponentWalk walk(*this); !walk.Done(); walk.Next())
        if (walk->Selected()) return 1;
    return 0;
}

int SimpleComposite::GetSelFaceAnyMtlID(ModContext* mc) {
    std::set<unsigned short> ids;
    bool incomplete = false;
    GetMtlIDSet(mc, MTLID_FILTER_SELECTED, ids, incomplete);
    return ids.size() == 1 ? *ids.begin() : -1;
}

int SimpleComposite::GetSelFaceUniqueMtlID(ModContext* mc) {
    std::set<unsigned short> selected, others;
    bool incomplete = false;
    GetMtlIDSet(mc, MTLID_FILTER_SELECTED, selected, incomplete);
    if (selected.size() != 1) return -1;
    GetMtlIDSet(mc, MTLID_FILTER_UNSELECTED, others, incomplete);
    if (others.empty() || others.count(*selected.begin())) return -1;
    return *selected.begin();
}

unsigned short SimpleComposite::GetNextAvailMtlID(ModContext* mc) {
    // Through the interface, so that a derived class's answer counts.
    const int unique = static_cast<ICompositeSubMtlAPI*>(this)->GetSelFaceUniqueMtlID(mc);
    if (unique >= 0) return static_cast<unsigned short>(unique);
    std::set<unsigned short> ids;
    bool incomplete = false;
    GetMtlIDSet(mc, MTLID_FILTER_ALL, ids, incomplete);
    if (ids.empty()) return 1;
    if (ids.size() == 1) return *ids.begin() == 0 ? 1 : 0;
    auto it = ids.begin();
    for (auto next = std::next(it); next != ids.end(); it = next++)
        if (*it + 1 < *next) return static_cast<unsigned short>(*it + 1);
    return static_cast<unsigned short>(*ids.rbegin() + 1);
}

bool SimpleComposite::SetMtlID(ModContext* mc, unsigned short id) {
    const NestingWalk level(this);
    if (!level.Allowed()) return false;
    const MtlID before = assignedMtlID;
    try {
        AllOrNothing([&] {
            if (theHold.Holding()) theHold.Put(new AssignedMtlIDRestore(this, assignedMtlID, id));
            assignedMtlID = id;
            for (ComponentWalk walk(*this, ComponentWalk::kMustStart); !walk.Done(); walk.Next())
                if (!walk->Hidden()) GiveMtlID(*this, walk->SubObjIndex(), walk->GetComponentObject(), mc, id);
            NotifyDependents(FOREVER, PART_MTLID, REFMSG_CHANGE);
        });
    } catch (...) {
        assignedMtlID = before;
        throw;
    }
    return true;
}

void SimpleComposite::SetSelFaceMtlID(ModContext* mc, unsigned short id, int resetUnSel) {
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    AllOrNothing([&] {
        for (ComponentWalk walk(*this, ComponentWalk::kMustStart); !walk.Done(); walk.Next()) {
            if (walk->Hidden()) continue;
            const bool selected = walk->Selected();
            if (selected || resetUnSel)
                GiveMtlID(*this, walk->SubObjIndex(), walk->GetComponentObject(), mc, selected ? id : 0);
        }
        NotifyDependents(FOREVER, PART_MTLID, REFMSG_CHANGE);
    });
    if (subObjLevel == 0 && ip) ip->SetSubObjectLevel(1, 0);
}
