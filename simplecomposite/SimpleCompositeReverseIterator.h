// SimpleCompositeReverseIterator: walks a SimpleComposite's components from
// the last column to the first. Unlike the forward iterator it is positioned
// at construction.
#pragma once

#include "simplecomposite/SimpleCompositeIterator.h"

/// Walks a SimpleComposite's components from the last column to the first.
/// Unlike the forward iterator it is positioned at construction.
/// @ingroup simplecomposite
class COMPOSITE_API SimpleCompositeReverseIterator : public SimpleCompositeIterator {
public:
    /// An iterator over composite, at its last component.
    explicit SimpleCompositeReverseIterator(SimpleComposite* composite);
    /// Destroys the iterator; the composite stays.
    ~SimpleCompositeReverseIterator() override;

    /// Goes to the last component.
    void First() override;
    /// Goes to the component before, stepping over holes.
    void Next() override;
    /// True once the walk is before the first column, or while the composite is
    /// locked.
    bool IsDone() override;
};
