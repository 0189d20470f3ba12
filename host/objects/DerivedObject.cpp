/*
 * Runs the base object's state through the modifiers and keeps the outcome until it goes stale.
 * Eval does the work; SetReference, NotifyRefChanged and DeleteModifier drop the cached result
 * through FreeResult, so that the next Eval rebuilds it. The base is reference 0 and modifier i is
 * reference i + 1, a mapping that the reference methods and the modifier methods must share. The
 * cached result is either the base's own object or one made in the pipeline, and resultOwned_
 * decides whether FreeResult deletes it.
 */
#include "host/objects/DerivedObject.h"

#include "host/objects/Modifier.h"
#include "host/refs/RemapDir.h"

DerivedObject::DerivedObject(Object* base) {
    if (base) ReferenceObject(base);
}

DerivedObject::~DerivedObject() {
    FreeResult();
    DeleteAllRefsFromMe();
}

SClass_ID DerivedObject::SuperClassID() { return GEN_DERIVOB_CLASS_ID; }
Class_ID DerivedObject::ClassID() { return derivedObjectClassID; }
void DerivedObject::GetClassName(WStr& s) const { s = L"DerivedObject"; }
const wchar_t* DerivedObject::GetObjectName() { return base_ ? base_->GetObjectName() : L"Derived Object"; }
int DerivedObject::NumRefs() { return 1 + NumModifiers(); }
int DerivedObject::NestingLevel() { return base_ && !dynamic_cast<DerivedObject*>(base_) ? 0 : 1; }

ReferenceTarget* DerivedObject::GetReference(int i) {
    if (i == 0) return base_;
    return GetModifier(i - 1);
}

void DerivedObject::SetReference(int i, RefTargetHandle target) {
    FreeResult();
    if (i == 0) {
        base_ = dynamic_cast<Object*>(target);
        return;
    }
    if (i < 1) return;
    const auto slot = static_cast<std::size_t>(i - 1);
    // AddModifier asks for reference 1 + NumModifiers(), one past the top: with two modifiers that
    // is reference 3, slot 2, and the table grows to three.
    if (slot >= mods_.size()) mods_.resize(slot + 1, nullptr);
    mods_[slot] = dynamic_cast<Modifier*>(target);
    // The table shrinks again once its top slots are empty.
    while (!mods_.empty() && !mods_.back()) mods_.pop_back();
}

RefResult DerivedObject::NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID&, RefMessage message, BOOL) {
    if (message == REFMSG_CHANGE || message == REFMSG_TARGET_DELETED) FreeResult();
    if (message == REFMSG_TARGET_DELETED) {
        if (hTarget == base_) base_ = nullptr;
        // The slot is emptied but not removed, so the other modifiers keep their indices; Eval and
        // Clone skip null slots.
        for (Modifier*& m : mods_)
            if (m == hTarget) m = nullptr;
    }
    return REF_SUCCEED;
}

Object* DerivedObject::FindBaseObject() { return base_ ? base_->FindBaseObject() : this; }

bool DerivedObject::ReferenceObject(Object* base) {
    if (ReplaceReference(0, base) != REF_SUCCEED) return false;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return true;
}

Modifier* DerivedObject::GetModifier(int i) const {
    return i >= 0 && i < NumModifiers() ? mods_[static_cast<std::size_t>(i)] : nullptr;
}

bool DerivedObject::AddModifier(Modifier* mod) {
    if (!mod || ReplaceReference(1 + NumModifiers(), mod) != REF_SUCCEED) return false;
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return true;
}

bool DerivedObject::DeleteModifier(int i) {
    if (i < 0 || i >= NumModifiers()) return false;
    // Later modifiers move down one slot.
    for (int j = i; j + 1 < NumModifiers(); ++j) ReplaceReference(1 + j, GetModifier(j + 1), 1);
    // With three modifiers and i = 0, the loop has put the last two into slots 0 and 1, so
    // reference 3 is a duplicate of the top one and goes.
    DeleteReference(NumModifiers());
    FreeResult();
    NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    return true;
}

void DerivedObject::FreeResult() {
    // A result that is the base's own object is only forgotten here, as deleting it would take it
    // from the base.
    if (result_ && resultOwned_) result_->DeleteMe();
    result_ = nullptr;
    resultOwned_ = false;
    resultValid_.SetEmpty();
}

ObjectState DerivedObject::Eval(TimeValue t) {
    if (result_ && resultValid_.InInterval(t)) return ObjectState(result_);
    FreeResult();
    if (!base_) return ObjectState();
    ObjectState os = base_->Eval(t);
    if (!os.obj) return ObjectState();
    Interval valid = os.obj->ObjectValidity(t);
    Object* owned = nullptr;  // the current object, when the pipeline made it
    // Tracks what must be deleted as objects replace each other. If the base gives A, a conversion
    // gives B and a modifier gives C, then A is left alone, B is deleted when C arrives, and C
    // ends up owned.
    auto adopt = [&owned](Object* before, Object* now) {
        if (now == before) return;
        if (owned && owned == before) owned->DeleteMe();
        owned = now;
    };
    try {
        for (Modifier* mod : mods_) {
            if (!mod) continue;
            const Class_ID want = mod->InputType();
            if (want != anyObjectClassID && os.obj->ClassID() != want) {
                Object* converted = os.obj->CanConvertToType(want) ? os.obj->ConvertToType(t, want) : nullptr;
                // A modifier passed over here does not narrow the validity either.
                if (!converted) continue;
                adopt(os.obj, converted);
                os.obj = converted;
            }
            Object* before = os.obj;
            mod->ModifyObject(t, os);
            // A modifier that clears the state is taken to have left the object as it was.
            if (!os.obj) os.obj = before;
            adopt(before, os.obj);
            // Intersects the intervals: 0 to 100 with 50 to 200 leaves 50 to 100.
            valid &= mod->LocalValidity(t);
        }
    } catch (...) {
        // What the pipeline made so far is nobody's: no result is kept.
        if (owned) owned->DeleteMe();
        throw;
    }
    result_ = os.obj;
    resultOwned_ = owned != nullptr;
    if (resultOwned_) {
        // Only an object made here is stamped with the pipeline's validity; the base's own object
        // keeps its channels as they are.
        result_->SetChannelValidity(TOPO_CHAN_NUM, valid);
        result_->SetChannelValidity(GEOM_CHAN_NUM, valid);
    }
    resultValid_ = valid;
    return ObjectState(result_);
}

Interval DerivedObject::ObjectValidity(TimeValue t) {
    Eval(t);
    return result_ ? resultValid_ : FOREVER;
}

ReferenceTarget* DerivedObject::Clone(RemapDir& remap) {
    auto* clone = new DerivedObject(remap.CloneRef(base_));
    for (Modifier* mod : mods_)
        if (mod) clone->AddModifier(remap.CloneRef(mod));
    BaseClone(this, clone, remap);
    return clone;
}

DerivedObject* CreateDerivedObject(Object* obj) { return new DerivedObject(obj); }
