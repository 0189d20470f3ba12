#include "simplecomposite/CompositeDeleteKeyUser.h"

#include "component/ComponentIterator.h"
#include "component/IComponent.h"
#include "host/app/IObjParam.h"
#include "host/foundation/Interval.h"
#include "host/refs/Hold.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"
#include "simplecomposite/UiUpdateRestore.h"

CompositeDeleteKeyUser::~CompositeDeleteKeyUser() { Unregister(); }

void CompositeDeleteKeyUser::Register(IObjParam* ip, SimpleComposite* composite) {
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
    // Each removal changes the list; it is refilled once, at the end.
    const SimpleComposite::ListRefillBatch batch;
    const bool began = !theHold.Holding();
    if (began) theHold.Begin();
    if (theHold.Holding()) theHold.Put(new UiUpdateRestore(composite));

    if (auto* component = static_cast<IComponent*>(composite->GetInterface(I_COMPONENT))) {
        if (ComponentIterator* it = component->MakeIterator()) {
            for (it->First(); !it->IsDone(); it->Next()) {
                const int i = it->SubObjIndex();
                if (!composite->IsSubObjSelected(i)) continue;
                component->SelectOp(i, 0);
                component->Remove(*it);
            }
            it->DeleteThis();
        }
    }

    composite->ClearSelection(1);

    // A second refill record, so that a redo refills the list after the
    // removals it redoes (records redo in the order they were put).
    if (theHold.Holding()) theHold.Put(new UiUpdateRestore(composite));
    if (began) theHold.Accept(GetString(IDS_DELETE_COMPONENT));
    Interface* core = GetCOREInterface();
    core->RedrawViews(core->GetTime(), REDRAW_NORMAL);
}
