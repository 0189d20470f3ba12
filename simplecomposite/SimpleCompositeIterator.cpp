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
    : composite(c), objects(c ? &c->componentObjects : &NoRow()), controls(c ? &c->componentControls : &NoRow()) {}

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
    // A locked composite is done whatever the position (IsDone).
    if (!composite) {
        ++index;
        return;
    }
    // The count last read bounds the rows for this step: only an undone
    // addition takes columns back, never within a step. It is read again
    // at the end, where a column may have been added.
    if (knownColumns > Columns()) knownColumns = Columns();
    ReferenceTarget* const* objectRow = objects->begin();
    ReferenceTarget* const* controlRow = controls->begin();
    int i = index + 1;
    for (;;) {
        while (i < knownColumns && (!objectRow[i] || !controlRow[i])) ++i;
        if (i < knownColumns || knownColumns == Columns()) break;
        knownColumns = Columns();
    }
    index = i;
}

bool SimpleCompositeIterator::IsDone() {
    if (!composite || composite->TestAFlag(A_COMPONENT_LOCK)) return true;
    if (index < knownColumns && knownColumns <= Columns()) return false;
    knownColumns = Columns();
    return index >= knownColumns;
}

const Object* SimpleCompositeIterator::GetCompositeObject() const {
    return composite ? composite->FindBaseObject() : nullptr;
}

Object* SimpleCompositeIterator::GetCompositeObject() { return composite ? composite->FindBaseObject() : nullptr; }

Object* SimpleCompositeIterator::GetComponentObject() const { return static_cast<Object*>((*objects)[index]); }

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
