// SimpleComposite: the selected and hidden flags of the components.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentIterator.h"
#include "host/refs/Hold.h"
#include "simplecomposite/OpSelectionRestore.h"

namespace {
// The interface id asked of a nested container when counting; the count
// needs only its IComponent part, so nothing is stored for it.
constexpr ULONG I_COUNTED = 4240;
}  // namespace

void SimpleComposite::SelectOp(int index, int select) {
    if (theHold.Holding()) theHold.Put(new OpSelectionRestore(this, index));
    selBits.Set(index, select != 0);
    if (select) return;
    // Deselecting a container deselects what it holds, level by level.
    auto* object = static_cast<Object*>(componentObjects[index]);
    if (!object) return;
    Object* base = object->FindBaseObject();
    if (auto* inner = base ? static_cast<IComponent*>(base->GetInterface(I_COMPONENT)) : nullptr)
        inner->ClearSelection();
}

void SimpleComposite::ClearSelection() {
    ComponentIterator* it = MakeIterator();
    if (!it) return;
    for (it->First(); !it->IsDone(); it->Next())
        if (it->Selected()) static_cast<IComponent*>(this)->SelectOp(it->SubObjIndex(), 0);
    it->DeleteThis();
}

int SimpleComposite::GetSubSelectionCount() {
    int count = selBits.NumberSet();
    ComponentIterator* it = MakeIterator();
    if (!it) return count;
    for (it->First(); !it->IsDone(); it->Next()) {
        if (it->Hidden()) continue;
        if (IComponent* inner = it->GetComponent(nullptr, I_COUNTED)) {
            count += inner->GetSubSelectionCount();
            inner->DisposeTemporary();
        }
    }
    it->DeleteThis();
    return count;
}

void SimpleComposite::HideOp(int i, int hide) { hiddenBits.Set(i, hide != 0); }
