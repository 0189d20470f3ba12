/*
 * Walks a container's columns by number, stopping only at those ValidIndex() accepts. Nothing is
 * cached between steps: the container, its lock flag and its column count are asked again each
 * time, so a lock set during a walk ends it.
 */
#include "component/CompositeIteratorBase.h"

#include "component/IComponent.h"
#include "host/graphics/UIColors.h"
#include "host/objects/Object.h"
#include "refarray/IRefArray.h"

CompositeIteratorBase::~CompositeIteratorBase() = default;

void CompositeIteratorBase::First() {
    index = 0;
    // Leaves a hole at column 0 through Next(): with columns 0 and 1 empty and 2 filled, the walk
    // starts at 2.
    if (!IsDone() && !ValidIndex(index)) Next();
}

void CompositeIteratorBase::Next() {
    // IsDone() is tested before ValidIndex(), which therefore never sees a column past the end.
    ++index;
    while (!IsDone() && !ValidIndex(index)) ++index;
}

bool CompositeIteratorBase::IsDone() {
    Object* composite = GetCompositeObject();
    if (!composite || composite->TestAFlag(A_COMPONENT_LOCK)) return true;
    auto* refs = static_cast<IRefArray*>(composite->GetInterface(I_REFARRAY));
    return !refs || index >= refs->NumRefCols();
}

void CompositeIteratorBase::DeleteThis() { delete this; }

int CompositeIteratorBase::SubObjIndex() { return index; }

IComponent* CompositeIteratorBase::GetComponent(void** iface, ULONG id) const {
    // The host's interface query is not const; asking it changes nothing.
    auto* composite = const_cast<Object*>(GetCompositeObject());
    if (!composite) return nullptr;
    auto* refs = static_cast<IRefArray*>(composite->GetInterface(I_REFARRAY));
    if (!refs) return nullptr;
    auto* object = static_cast<Object*>(refs->GetReference(0, index));
    if (!object) return nullptr;
    Object* base = object->FindBaseObject();
    if (!base) return nullptr;
    // The early returns above leave *iface untouched, so callers should set it to null beforehand.
    if (iface) *iface = base->GetInterface(id);
    return static_cast<IComponent*>(base->GetInterface(I_COMPONENT));
}

bool CompositeIteratorBase::WantsDisplay(ULONG) { return !Hidden(); }

Point3 CompositeIteratorBase::DisplayColor(ULONG, INode*, GraphicsWindow*) {
    return GetUIColor(Selected() ? COLOR_SUBSELECTION : COLOR_SELECTION);
}
