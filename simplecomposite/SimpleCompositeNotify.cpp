// SimpleComposite's answers to changes in what it references, its validity
// over time, and its components seen as the branches of its pipeline.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentCursor.h"
#include "component/ComponentWalk.h"
#include "component/TemporaryComponent.h"
#include "compositebase/NestingDepth.h"
#include "compositebase/NestingWalk.h"
#include "host/refs/HoldSuspension.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "simplecomposite/GeometryCache.h"

using tavlo::ComponentCursor;
using tavlo::ComponentWalk;
using tavlo::NestingDepth;
using tavlo::NestingWalk;
using tavlo::TemporaryComponent;

namespace {

// Walks the components that count as branches (all, or the selected ones)
// until visit answers true; answers whether it did.
template <class Visit>
bool AnyBranch(SimpleComposite& composite, bool selectedOnly, Visit visit) {
    const NestingWalk level(&composite);
    if (!level.Allowed()) return false;
    for (ComponentWalk walk(composite); !walk.Done(); walk.Next()) {
        if (selectedOnly && !walk->Selected()) continue;
        if (visit(*walk)) return true;
    }
    return false;
}

}  // namespace

RefResult SimpleComposite::NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID& partID,
                                            RefMessage message, BOOL) {
    if (message == REFMSG_TARGET_DELETED) {
        ForgetTarget(hTarget);
    } else if (message == REFMSG_CHANGE) {
        // A moving controller changes the items' offsets at the next
        // prepare; a changing object may have freed what they point into.
        const bool control = dynamic_cast<Control*>(hTarget) != nullptr;
        if (!control) DropDisplayItems();
        // A component that moved, or whose geometry changed, is taken in
        // again by the caches at their next request instead of a rebuild.
        {
            const tavlo::GeometryCache::KeepingLayouts keep(*cache_, cache_->NoteChange(hTarget, control, partID));
            Invalidate(partID);
        }
        // The host passes a change on up by recursion: it goes no further
        // than the bound, whatever the host linked.
        if (NestingHeight() > NestingDepth::kMax) return REF_STOP;
    } else if (message == REFMSG_REMOVE_COMPONENT) {
        return RemoveComponentOf(hTarget) ? REF_STOP : REF_SUCCEED;
    }
    return REF_SUCCEED;
}

bool SimpleComposite::RemoveComponentOf(ReferenceTarget* target) {
    for (ComponentWalk walk(*this); !walk.Done(); walk.Next()) {
        if (walk->GetComponentObject() != target) {
            TemporaryComponent component(walk->GetComponent(nullptr, 0));
            continue;
        }
        // Released before the removal, which may delete the object.
        if (IComponent* component = walk->GetComponent(nullptr, 0)) component->DisposeTemporary();
        static_cast<IComponent*>(this)->Remove(*walk);
        return true;
    }
    return false;
}

void SimpleComposite::ForgetTarget(ReferenceTarget* target) {
    // Told from inside a deletion (a destructor, or DeleteMe cleaning up),
    // which must not fail: the rows are walked by position, allocating
    // nothing, instead of through an iterator that may not be made.
    // The items may point into the object that is going.
    DropDisplayItems();
    bool forgot = false;
    const int objects = componentObjects.Count();
    for (int i = 0; i < objects; ++i) {
        // Compared as it is stored: a target deleted outright is no longer
        // an object by now, only a reference target on its way out.
        if (componentObjects.begin()[i] != target) continue;
        // The object is on its way out: ask it nothing more.
        componentObjects.begin()[i] = nullptr;
        if (i < componentControls.Count() && componentControls.begin()[i]) {
            // Unrecorded: the object goes for good, so no undo could give the
            // controller a component again (and a record may not be had).
            const HoldSuspension quiet;
            static_cast<IRefArray*>(this)->DeleteReference(1, i);
        }
        forgot = true;
    }
    const int controls = componentControls.Count();
    for (int i = 0; i < controls; ++i) {
        if (componentControls.begin()[i] != target) continue;
        componentControls.begin()[i] = nullptr;
        forgot = true;
    }
    // What was built from the component is gone with it, here and in
    // whatever encloses this composite.
    if (!forgot) return;
    Invalidate(PART_ALL);
    try {
        NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
    } catch (...) {
        // The hole is made and this composite's caches are forgotten; a
        // deletion cannot report that telling the others failed.
    }
    try {
        // The hole was made past the references: the list is told here.
        RefillList();
    } catch (...) {
        // A refill that fails leaves the list empty, never stale.
    }
}

Interval SimpleComposite::ObjectValidity(TimeValue t) {
    if (objValid.InInterval(t)) return objValid;
    const NestingWalk level(this);
    if (!level.Allowed()) return NEVER;
    // A moving component changes what the composite is as much as a changing
    // object does: both validities count.
    Interval valid = FOREVER;
    for (ComponentCursor walk(*this, Records()); !walk.Done(); walk.Next()) {
        valid &= walk.GetObject()->ObjectValidity(t);
        Matrix3 tm;
        walk.Place(t, tm, &valid);
    }
    objValid = valid;
    return objValid;
}

int SimpleComposite::NumPipeBranches(bool selectedOnly) {
    int count = 0;
    AnyBranch(*this, selectedOnly, [&count](ComponentIterator&) {
        ++count;
        return false;
    });
    return count;
}

Object* SimpleComposite::GetPipeBranch(int i, bool selectedOnly) {
    Object* branch = nullptr;
    int n = 0;
    AnyBranch(*this, selectedOnly, [&](ComponentIterator& it) {
        if (n++ != i) return false;
        branch = it.GetComponentObject();
        return true;
    });
    return branch;
}

INode* SimpleComposite::GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly) {
    INode* branch = node;
    int n = 0;
    AnyBranch(*this, selectedOnly, [&](ComponentIterator& it) {
        if (n++ != i) return false;
        branch = it.GetComponentINode(t, node);
        if (branch && branch->GetActualINode() != branch) static_cast<INodeTransformed*>(branch)->flag = 1;
        return true;
    });
    return branch;
}

ObjectState SimpleComposite::EvalPipeObj(TimeValue t, Object* obj) { return obj ? obj->Eval(t) : ObjectState(); }
