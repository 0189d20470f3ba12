#include "component/ComponentCursor.h"

#include "host/graphics/UIColors.h"
#include "host/scene/INode.h"

ComponentCursor::ComponentCursor(IComponent& container, const ComponentRecords* records) : records_(records) {
    if (records_) {
        SkipInvalid();
        return;
    }
    it_ = container.MakeIterator();
    if (it_) it_->First();
}

ComponentCursor::~ComponentCursor() {
    if (it_) it_->DeleteThis();
}

void ComponentCursor::SeekForward(int i) {
    if (records_) {
        if (i <= index_) return;
        index_ = i;
        SkipInvalid();
        return;
    }
    while (!Done() && it_->SubObjIndex() < i) it_->Next();
}

IComponent* ComponentCursor::GetComponent(void** iface, ULONG id) const {
    if (!records_) return it_->GetComponent(iface, id);
    Object* object = records_->GetObject(index_);
    Object* base = object ? object->FindBaseObject() : nullptr;
    if (!base) return nullptr;
    if (iface) *iface = base->GetInterface(id);
    return static_cast<IComponent*>(base->GetInterface(I_COMPONENT));
}

void ComponentCursor::Place(TimeValue t, Matrix3& tm, Interval* valid) const {
    if (records_) {
        records_->Place(t, index_, tm, valid);
        return;
    }
    Control* control = it_->GetComponentControl();
    if (!control) return;
    Interval local = FOREVER;
    control->GetValue(t, &tm, valid ? *valid : local, CTRL_RELATIVE);
}

INode* ComponentCursor::GetComponentINode(TimeValue t, INode* node) const {
    if (!records_) return it_->GetComponentINode(t, node);
    Matrix3 tm;
    records_->Place(t, index_, tm, nullptr);
    return CreateINodeTransformed(node, tm, 0);
}

void ComponentCursor::DisposeComponentINode(INode* node) const {
    if (!records_) {
        it_->DisposeComponentINode(node);
        return;
    }
    if (!node || node->GetActualINode() == node) return;
    DeleteINodeTransformed(static_cast<INodeTransformed*>(node));
}

bool ComponentCursor::WantsDisplay(ULONG flags) const { return records_ ? !Hidden() : it_->WantsDisplay(flags); }

Point3 ComponentCursor::DisplayColor(ULONG flags, INode* node, GraphicsWindow* gw) const {
    if (!records_) return it_->DisplayColor(flags, node, gw);
    return GetUIColor(Selected() ? COLOR_SUBSELECTION : COLOR_SELECTION);
}
