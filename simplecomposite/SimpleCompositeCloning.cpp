// SimpleComposite: shift-drag cloning of the selected components. The clones
// are made as instances when the drag starts, so the drag moves them; when
// it ends the user chooses whether they stay instances or become copies.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentWalk.h"
#include "host/app/CoreInterface.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/CloneNewComponents.h"
#include "simplecomposite/CloneOptionsDialog.h"
#include "simplecomposite/KeepPlacement.h"
#include "simplecomposite/UiUpdateRestore.h"

#include <memory>
#include <vector>

BitArray SimpleComposite::clonedComponents;

namespace {
struct Placed {
    const SimpleComposite* composite = nullptr;
    const Control* ctrl = nullptr;
};
Placed placed;
}  // namespace

KeepPlacement::KeepPlacement(const SimpleComposite* composite, const Control* ctrl) { placed = {composite, ctrl}; }
KeepPlacement::~KeepPlacement() { placed = {}; }

bool KeepPlacement::Take(const SimpleComposite* composite, const Control* ctrl) {
    const bool named = ctrl && placed.composite == composite && placed.ctrl == ctrl;
    placed = {};
    return named;
}

namespace {
// The composite whose clones clonedComponents names: the bits are shared by
// the process, and a clone the host cancelled must not turn another
// composite's components into copies.
const SimpleComposite* clonedFor = nullptr;

struct ClonedComponent {
    Object* object;
    Control* control;
    WStr name;
};
}  // namespace

void SimpleComposite::CloneSelSubComponents(TimeValue t) {
    if (insertPtAdjustActive) return;
    int selected = 0;
    for (ComponentWalk walk(*this); !walk.Done(); walk.Next()) selected += walk->Selected() ? 1 : 0;
    clonedComponents.SetSize(NumRefCols() + selected);
    clonedFor = this;
    // Each clone added changes the list; it is refilled once, at the end.
    const ListRefillBatch batch;

    // The clones' names are made unique among the components' names only.
    std::unique_ptr<INameMaker> names(GetCOREInterface()->NewNameMaker(0));
    for (ComponentWalk walk(*this); !walk.Done(); walk.Next()) {
        WStr name(ComponentName(walk->SubObjIndex()));
        names->AddName(name);
    }

    theHold.Begin();
    RemapDir* remap = NewRemapDir(false);
    std::vector<ClonedComponent> clones;
    clones.reserve(static_cast<std::size_t>(selected));
    for (ComponentWalk walk(*this); !walk.Done(); walk.Next()) {
        if (!walk->Selected()) continue;
        const int i = walk->SubObjIndex();
        // A name missing from the table is cloned as an empty one, made
        // unique like any other: the hold is open here.
        WStr name(ComponentName(i));
        names->MakeUniqueName(name);
        clones.push_back({walk->GetComponentObject(), remap->CloneRef(walk->GetComponentControl()), name});
        static_cast<IComponent*>(this)->SelectOp(i, 0);
    }
    remap->Backpatch();
    remap->DeleteThis();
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
            const KeepPlacement keep(this, clone.control);
            addedClone =
                static_cast<IComponent*>(this)->Add(t, clone.object, clone.name, tm, newParent, oldParent, clone.control);
        }
        if (!addedClone) {
            if (clone.control) clone.control->DeleteThis();  // never referenced: still ours
            continue;
        }
        clonedComponents.Set(newIndex);
        added.push_back(newIndex);
    }
    // The clones are the selection the drag goes on to move.
    for (int index : added) static_cast<IComponent*>(this)->SelectOp(index, 1);
    if (theHold.Holding()) theHold.Put(new UiUpdateRestore(this));
    // This call began the hold, so it closes it, holding or not.
    theHold.Accept(GetString(IDS_CLONE_COMPONENT));
    Invalidate(PART_ALL);
    SetupUI2();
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
        theHold.Begin();
        CloneNewComponents copier(this);
        clonedComponents.EnumSet(copier);
        if (theHold.Holding()) theHold.Put(new UiUpdateRestore(this));
        theHold.Accept(GetString(IDS_CLONE_COMPONENT));
    }
    clonedComponents.ClearAll();
    clonedFor = nullptr;
    SendChange(PART_SELECT);
    SendStructureChanged();
    Invalidate(PART_ALL);
    SetupUI2();
}
