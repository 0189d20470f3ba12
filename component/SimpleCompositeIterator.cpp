/*
 * Feeds the forward walk from a SimpleComposite, taking objects from row 0, controllers from row
 * 1, and names and flags by column number. A null composite is tolerated only by
 * GetCompositeObject, which makes IsDone true, so the accessors may be used only after that check.
 * Nodes made by GetComponentINode go back through DisposeComponentINode.
 */
#include "component/SimpleCompositeIterator.h"

#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "simplecomposite/SimpleComposite.h"

#include <new>

namespace {
IRefArray& Rows(SimpleComposite& composite) { return composite; }
}  // namespace

SimpleCompositeIterator::SimpleCompositeIterator(SimpleComposite* c) : composite(c) {}

SimpleCompositeIterator::~SimpleCompositeIterator() = default;

SimpleCompositeIterator* SimpleCompositeIterator::CreateSimpleCompositeIterator(SimpleComposite* c) {
    return new (std::nothrow) SimpleCompositeIterator(c);
}

const Object* SimpleCompositeIterator::GetCompositeObject() const {
    return composite ? composite->FindBaseObject() : nullptr;
}

Object* SimpleCompositeIterator::GetCompositeObject() { return composite ? composite->FindBaseObject() : nullptr; }

Object* SimpleCompositeIterator::GetComponentObject() const {
    return static_cast<Object*>(Rows(*composite).GetReference(0, index));
}

Control* SimpleCompositeIterator::GetComponentControl() const {
    return static_cast<Control*>(Rows(*composite).GetReference(1, index));
}

WStr SimpleCompositeIterator::GetComponentName() { return composite->GetOpName(index); }

bool SimpleCompositeIterator::Selected() const { return composite->IsSubObjSelected(index); }

bool SimpleCompositeIterator::Hidden() const { return composite->IsSubObjHidden(index); }

bool SimpleCompositeIterator::ValidIndex(int) const {
    // Always asked about the iterator's own position.
    IRefArray& rows = Rows(*composite);
    // Both rows must be filled: an object without a controller, or a controller without an object,
    // counts as a hole and is skipped.
    return rows.GetReference(0, index) != nullptr && rows.GetReference(1, index) != nullptr;
}

INode* SimpleCompositeIterator::GetComponentINode(TimeValue, INode* node) const {
    Matrix3 tm;
    composite->GetOpTM(0, index, tm, nullptr);
    return CreateINodeTransformed(node, tm, 0);
}

void SimpleCompositeIterator::DisposeComponentINode(INode* node) const {
    if (!node || node->GetActualINode() == node) return;
    DeleteINodeTransformed(static_cast<INodeTransformed*>(node));
}
