#include "simplecomposite/SimpleCompositeIterator.h"

#include "host/foundation/Exceptions.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "simplecomposite/SimpleComposite.h"

#include <new>

namespace {
// The rows of an iterator made over no composite: it walks as over an
// empty one, and its accessors fail as past the end of a walk.
const Tab<ReferenceTarget*>& NoRow() {
    static const Tab<ReferenceTarget*> none;
    return none;
}
}  // namespace

SimpleCompositeIterator::SimpleCompositeIterator(SimpleComposite* c)
    : composite(c), objects(c ? &c->RefRow(0) : &NoRow()), controls(c ? &c->RefRow(1) : &NoRow()) {}

SimpleCompositeIterator::~SimpleCompositeIterator() = default;

SimpleCompositeIterator* SimpleCompositeIterator::CreateSimpleCompositeIterator(SimpleComposite* c) {
    return new (std::nothrow) SimpleCompositeIterator(c);
}

bool SimpleCompositeIterator::Locked() const { return composite->TestAFlag(A_COMPONENT_LOCK); }

void SimpleCompositeIterator::First() {
    index = 0;
    if (!IsDone() && !ValidColumn(index)) Next();
}

void SimpleCompositeIterator::Next() {
    // The rows are read anew at every step: the caller's loop may have added
    // a column (it is reached) or an undo taken one back (the walk ends
    // there). An iterator over no composite has empty rows. The usual step,
    // onto the next column, is the straight path.
    const int columns = Columns();
    ReferenceTarget* const* objectRow = objects->begin();
    ReferenceTarget* const* controlRow = controls->begin();
    int i = index + 1;
    if (i < columns && objectRow[i] && controlRow[i]) {
        index = i;
        return;
    }
    while (i < columns && (!objectRow[i] || !controlRow[i])) ++i;
    index = i;
}

bool SimpleCompositeIterator::IsDone() {
    if (!composite) return true;
    // Both tests are made and joined as bits, so that the usual answer
    // takes no branch.
    const unsigned locked = composite->TestAFlag(A_COMPONENT_LOCK) ? 1u : 0u;
    const unsigned past = index >= Columns() ? 1u : 0u;
    return (locked | past) != 0;
}

const Object* SimpleCompositeIterator::GetCompositeObject() const {
    return composite ? composite->FindBaseObject() : nullptr;
}

Object* SimpleCompositeIterator::GetCompositeObject() { return composite ? composite->FindBaseObject() : nullptr; }

Object* SimpleCompositeIterator::GetComponentObject() const {
    // One test covers a position before the rows and one past them.
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(objects->Count())) throw TabOutOfRangeException();
    return static_cast<Object*>(objects->begin()[index]);
}

Control* SimpleCompositeIterator::GetComponentControl() const { return static_cast<Control*>((*controls)[index]); }

WStr SimpleCompositeIterator::GetComponentName() {
    if (!composite) throw TabOutOfRangeException();
    return composite->GetOpName(index);
}

bool SimpleCompositeIterator::Selected() const { return composite && composite->IsSubObjSelected(index); }

bool SimpleCompositeIterator::Hidden() const { return composite && composite->IsSubObjHidden(index); }

bool SimpleCompositeIterator::ValidIndex(int) const {
    // Always asked about the iterator's own position.
    return (*objects)[index] != nullptr && (*controls)[index] != nullptr;
}

INode* SimpleCompositeIterator::GetComponentINode(TimeValue t, INode* node) const {
    if (!composite) throw TabOutOfRangeException();
    Matrix3 tm;
    composite->GetOpTM(t, index, tm, nullptr);
    return CreateINodeTransformed(node, tm, 0);
}

void SimpleCompositeIterator::DisposeComponentINode(INode* node) const {
    if (!node || node->GetActualINode() == node) return;
    DeleteINodeTransformed(static_cast<INodeTransformed*>(node));
}
