#include "simplecomposite/CompositeDeleteKeyUser.h"

#include "component/ComponentIterator.h"
#include "component/ComponentWalk.h"
#include "component/IComponent.h"
#include "host/app/IObjParam.h"
#include "host/foundation/Interval.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldEntry.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"
#include "simplecomposite/UiUpdateRestore.h"

using tavlo::ComponentWalk;
using tavlo::HoldEntry;
using tavlo::HoldMark;

CompositeDeleteKeyUser::~CompositeDeleteKeyUser() { Unregister(); }

void CompositeDeleteKeyUser::Register(IObjParam* ip, SimpleComposite* composite) {
    // Leaves the old interface first, so a null ip ends with no registration at all.
    Unregister();
    if (!ip) return;
    owner = composite;
    registeredWith = ip;
    ip->RegisterDeleteUser(this);
}

void CompositeDeleteKeyUser::Unregister() {
    if (registeredWith) registeredWith->UnRegisterDeleteUser(this);
    registeredWith = nullptr;
    owner = nullptr;
}

void CompositeDeleteKeyUser::Notify() {
    if (!owner) return;
    // Adjust Geometry selected every component for itself, not the person.
    if (SimpleComposite::insertPtAdjustActive) return;
    SimpleComposite* composite = owner;
    auto* component = static_cast<IComponent*>(composite->GetInterface(I_COMPONENT));
    if (!component) return;
    // Made first: a delete that cannot walk the components fails as a whole.
    ComponentWalk it(*component, ComponentWalk::kMustStart);
    // Each removal changes the list; it is refilled once, at the end.
    const SimpleComposite::ListRefillBatch batch;
    // A failure takes back the removals made so far.
    HoldMark mark;
    HoldEntry entry(!theHold.Holding());
    if (theHold.Holding()) theHold.Put(new UiUpdateRestore(composite));

    for (; !it.Done(); it.Next()) {
        const int i = it->SubObjIndex();
        if (!composite->IsSubObjSelected(i)) continue;
        component->SelectOp(i, 0);
        component->Remove(*it);
    }

    composite->ClearSelection(1);

    // A second refill record, so that a redo refills the list after the
    // removals it redoes (records redo in the order they were put).
    if (theHold.Holding()) theHold.Put(new UiUpdateRestore(composite));
    mark.Done();
    entry.Accept(GetString(IDS_DELETE_COMPONENT));
    Interface* core = GetCOREInterface();
    core->RedrawViews(core->GetTime(), REDRAW_NORMAL);
}
