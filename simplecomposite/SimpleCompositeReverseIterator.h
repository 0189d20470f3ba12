// SimpleCompositeReverseIterator: walks a SimpleComposite's components from
// the last column to the first. Unlike the forward iterator it is positioned
// at construction.
#pragma once

#include "simplecomposite/SimpleCompositeIterator.h"

class COMPOSITE_API SimpleCompositeReverseIterator : public SimpleCompositeIterator {
public:
    explicit SimpleCompositeReverseIterator(SimpleComposite* composite);
    ~SimpleCompositeReverseIterator() override;

    void First() override;
    void Next() override;
    bool IsDone() override;
};
