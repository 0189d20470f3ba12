/*
 * Does the parts of a component walk kept out of line, along two paths chosen by whether the
 * position holds records. Without them the iterator answers; with them the column index is looked
 * up in storage. The cursor starts the iterator once, seeks it forward and releases it when
 * destroyed.
 */
#include "component/ComponentCursor.h"

#include "host/graphics/UIColors.h"
#include "host/scene/INode.h"

namespace tavlo {

ComponentIterator* ComponentCursor::StartIterator(IComponent& container) {
    ComponentIterator* it = container.MakeIterator();
    if (it) it->First();
    return it;
}

void ComponentCursor::ReleaseIterator(ComponentIterator* it) { it->DeleteThis(); }

// Forward only: with components at 2, 5 and 6, and 5 hidden, seeking 4 from 2 stops at 5, or at 6
// with visibleOnly.
void ComponentCursor::SeekIterator(ComponentIterator* it, int i, bool visibleOnly) {
    while (it && !it->IsDone() && (it->SubObjIndex() < i || (visibleOnly && it->Hidden()))) it->Next();
}

IComponent* ComponentCursor::ComponentOf(Position at, void** iface, ULONG id) {
    if (!at.records) return at.it->GetComponent(iface, id);
    Object* object = at.records->GetObject(at.index);
    Object* base = object ? object->FindBaseObject() : nullptr;
    // Returns before iface is written, so the caller's pointer keeps its old value.
    if (!base) return nullptr;
    if (iface) *iface = base->GetInterface(id);
    return static_cast<IComponent*>(base->GetInterface(I_COMPONENT));
}

void ComponentCursor::PlaceAt(Position at, TimeValue t, Matrix3& tm, Interval* valid) {
    if (at.records) {
        at.records->Place(t, at.index, tm, valid);
        return;
    }
    Control* control = at.it->GetComponentControl();
    if (!control) return;
    // Stands in when the caller passes no interval, since GetValue needs one to narrow.
    Interval local = FOREVER;
    control->GetValue(t, &tm, valid ? *valid : local, CTRL_RELATIVE);
}

INode* ComponentCursor::NodeAt(Position at, TimeValue t, INode* node) {
    if (!at.records) return at.it->GetComponentINode(t, node);
    Matrix3 tm;
    at.records->Place(t, at.index, tm, nullptr);
    return CreateINodeTransformed(node, tm, 0);
}

void ComponentCursor::DisposeNodeAt(Position at, INode* node) {
    if (!at.records) {
        at.it->DisposeComponentINode(node);
        return;
    }
    // A node that is its own actual node belongs to the scene and must not be deleted.
    if (!node || node->GetActualINode() == node) return;
    DeleteINodeTransformed(static_cast<INodeTransformed*>(node));
}

Point3 ComponentCursor::ColorAt(Position at, bool selected, ULONG flags, INode* node, GraphicsWindow* gw) {
    if (!at.records) return at.it->DisplayColor(flags, node, gw);
    return GetUIColor(selected ? COLOR_SUBSELECTION : COLOR_SELECTION);
}

}  // namespace tavlo
