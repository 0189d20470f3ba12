/*
 * Walks the columns downward from the last, skipping holes, with index as its position.
 */
#include "simplecomposite/SimpleCompositeReverseIterator.h"

#include "simplecomposite/SimpleComposite.h"

SimpleCompositeReverseIterator::SimpleCompositeReverseIterator(SimpleComposite* c) : SimpleCompositeIterator(c) {
    SimpleCompositeReverseIterator::First();
}

SimpleCompositeReverseIterator::~SimpleCompositeReverseIterator() = default;

void SimpleCompositeReverseIterator::First() {
    index = composite ? Columns() - 1 : -1;
    // With no columns index is already -1, so the walk is done and nothing is skipped.
    if (!IsDone() && !ValidColumn(index)) Next();
}

void SimpleCompositeReverseIterator::Next() {
    --index;
    if (!composite || Locked()) return;
    // A column past the end (the composite shrank) is no component.
    const int columns = Columns();
    // For example, at index 8 with four columns left, the decrement gives 7 and this gives 3,
    // which the loop still checks.
    if (index >= columns) index = columns - 1;
    while (index >= 0 && !ValidColumn(index)) --index;
}

bool SimpleCompositeReverseIterator::IsDone() { return !composite || Locked() || index < 0; }
