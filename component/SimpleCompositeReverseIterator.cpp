/*
 * Walks the same columns from last to first. The column count is read only in First, so a column
 * appended during the walk is not reached.
 */
#include "component/SimpleCompositeReverseIterator.h"

#include "simplecomposite/SimpleComposite.h"

SimpleCompositeReverseIterator::SimpleCompositeReverseIterator(SimpleComposite* c) : SimpleCompositeIterator(c) {
    SimpleCompositeReverseIterator::First();
}

SimpleCompositeReverseIterator::~SimpleCompositeReverseIterator() = default;

void SimpleCompositeReverseIterator::First() {
    // Three columns start at 2; none gives -1, which IsDone takes as finished.
    index = composite ? composite->NumRefCols() - 1 : -1;
    if (!IsDone() && !ValidIndex(index)) Next();
}

void SimpleCompositeReverseIterator::Next() {
    --index;
    while (!IsDone() && !ValidIndex(index)) --index;
}

bool SimpleCompositeReverseIterator::IsDone() {
    Object* c = GetCompositeObject();
    return !c || c->TestAFlag(A_COMPONENT_LOCK) || index < 0;
}
