// SimpleComposite: shift-drag cloning of the selected components. The clones
// are made as instances when the drag starts, so the drag moves them; when
// it ends the user chooses whether they stay instances or become copies.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentWalk.h"
#include "host/app/CoreInterface.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldEntry.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/CloneNewComponents.h"
#include "simplecomposite/CloneOptionsDialog.h"
#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/UiUpdateRestore.h"

#include <memory>
#include <utility>
#include <vector>

using tavlo::CloneOptionsDialog;
using tavlo::ComponentWalk;
using tavlo::HoldEntry;

BitArray SimpleComposite::clonedComponents;

namespace {
// The composite whose clones clonedComponents names: the bits are shared by
// the process, and a clone the host cancelled must not turn another
// composite's components into copies.
const SimpleComposite* clonedFor = nullptr;

struct ClonedComponent {
    Object* object;
    Control* control;  // until Add takes it
    WStr name;
};

struct RemapDeleter {
    void operator()(RemapDir* remap) const { remap->DeleteThis(); }
};

// Frees the cloned controllers no component took, each once (a controller
// shared by several components has one clone).
class FreeUntaken {
public:
    explicit FreeUntaken(std::vector<ClonedComponent>& clones) : clones_(clones) {}
    FreeUntaken(const FreeUntaken&) = delete;
    FreeUntaken& operator=(const FreeUntaken&) = delete;
    ~FreeUntaken() {
        for (std::size_t i = 0; i < clones_.size(); ++i) {
            Control* control = clones_[i].control;
            if (!control) continue;
            for (std::size_t j = i; j < clones_.size(); ++j)
                if (clones_[j].control == control) clones_[j].control = nullptr;
            if (!control->HasDependents()) control->DeleteThis();
        }
    }

private:
    std::vector<ClonedComponent>& clones_;
};
}  // namespace

void SimpleComposite::CloneSelSubComponents(TimeValue t) {
    if (insertPtAdjustActive) return;
    try {
        CloneSelected(t);
    } catch (...) {
        // Taken back whole by the hold: nothing waits for acceptance.
        ForgetPendingClone();
        throw;
    }
}

void SimpleComposite::CloneSelected(TimeValue t) {
    int selected = 0;
    for (ComponentWalk walk(*this, ComponentWalk::kMustStart); !walk.Done(); walk.Next())
        selected += walk->Selected() ? 1 : 0;
    clonedComponents.SetSize(NumRefCols() + selected);
    clonedFor = this;
    // Each clone added changes the list; it is refilled once, at the end.
    const ListRefillBatch batch;

    // The clones' names are made unique among the components' names only.
    std::unique_ptr<INameMaker> names(GetCOREInterface()->NewNameMaker(0));
    for (ComponentWalk walk(*this, ComponentWalk::kMustStart); !walk.Done(); walk.Next()) {
        WStr name(ComponentName(walk->SubObjIndex()));
        names->AddName(name);
    }

    // Cancelled unless accepted below: a failure takes back every clone made.
    HoldEntry entry;
    const std::unique_ptr<RemapDir, RemapDeleter> remap(NewRemapDir(false));
    std::vector<ClonedComponent> clones;
    // Declared after the entry, so freed before it cancels: the controllers
    // cloned and not yet taken by Add are still this call's own.
    const FreeUntaken untaken(clones);
    clones.reserve(static_cast<std::size_t>(selected));
    for (ComponentWalk walk(*this, ComponentWalk::kMustStart); !walk.Done(); walk.Next()) {
        if (!walk->Selected()) continue;
        const int i = walk->SubObjIndex();
        // A name missing from the table is cloned as an empty one, made
        // unique like any other: the hold is open here.
        WStr name(ComponentName(i));
        names->MakeUniqueName(name);
        ClonedComponent clone{walk->GetComponentObject(), nullptr, std::move(name)};
        clone.control = remap->CloneRef(walk->GetComponentControl());
        try {
            clones.push_back(std::move(clone));  // room reserved: cannot fail
        } catch (...) {
            if (clone.control) clone.control->DeleteThis();
            throw;
        }
        static_cast<IComponent*>(this)->SelectOp(i, 0);
    }
    remap->Backpatch();
    names.reset();

    if (theHold.Holding()) theHold.Put(new UiUpdateRestore(this));
    std::vector<int> added;
    added.reserve(clones.size());
    for (ClonedComponent& clone : clones) {
        const int newIndex = NumRefCols();
        Matrix3 tm;
        Interval valid = FOREVER;
        if (clone.control) clone.control->GetValue(t, &tm, valid, CTRL_RELATIVE);
        Matrix3 newParent = idTM;
        Matrix3 oldParent = idTM;
        // The copy places the clone where its source is at every time; set
        // again from its value at t (at time 0, for a controller that does
        // not re-parent itself) it would shift an animation by the motion
        // between 0 and t.
        bool addedClone = false;
        {
            const tavlo::ComponentTable::KeptPlacement keep(*table_, clone.control);
            addedClone = static_cast<IComponent*>(this)->Add(t, clone.object, clone.name, tm, newParent, oldParent,
                                                             clone.control);
        }
        if (!addedClone) {
            if (clone.control) clone.control->DeleteThis();  // never referenced: still ours
            clone.control = nullptr;
            continue;
        }
        clone.control = nullptr;  // the composite's now
        clonedComponents.Set(newIndex);
        added.push_back(newIndex);
    }
    // The clones are the selection the drag goes on to move.
    for (int index : added) static_cast<IComponent*>(this)->SelectOp(index, 1);
    if (theHold.Holding()) theHold.Put(new UiUpdateRestore(this));
    Invalidate(PART_ALL);
    // Part of the clone: a list that cannot show the clones fails it.
    SetupUI2();
    // This call began the hold, so it closes it, holding or not.
    entry.Accept(GetString(IDS_CLONE_COMPONENT));
}

void SimpleComposite::ForgetPendingClone() {
    if (clonedFor != this) return;
    clonedComponents.ClearAll();
    clonedFor = nullptr;
}

void SimpleComposite::AcceptCloneSelSubComponents(TimeValue) {
    if (insertPtAdjustActive) return;
    const ListRefillBatch batch;
    if (clonedFor == this && CloneOptionsDialog::Run(hParams2) == CloneOptionsDialog::kCopy) {
        HoldEntry entry;  // cancelled should a copy fail: the clones stay instances
        CloneNewComponents copier(this);
        clonedComponents.EnumSet(copier);
        if (theHold.Holding()) theHold.Put(new UiUpdateRestore(this));
        entry.Accept(GetString(IDS_CLONE_COMPONENT));
    }
    clonedComponents.ClearAll();
    clonedFor = nullptr;
    SendChange(PART_SELECT);
    SendStructureChanged();
    Invalidate(PART_ALL);
    // Asked of the batch: a refill that fails leaves the list empty and the
    // accepted clones as they are.
    RefillList();
}
