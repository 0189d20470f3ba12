// SimpleCompositeIterator: walks the components of a SimpleComposite in
// column order. It holds no reference on the composite and must not outlive it.
#pragma once

#include "component/CompositeIteratorBase.h"

class SimpleComposite;

class COMPOSITE_API SimpleCompositeIterator : public CompositeIteratorBase {
public:
    // Not positioned: callers call First().
    explicit SimpleCompositeIterator(SimpleComposite* composite);
    SimpleCompositeIterator(const SimpleCompositeIterator& o) = default;
    SimpleCompositeIterator& operator=(const SimpleCompositeIterator& o) = default;
    ~SimpleCompositeIterator() override;

    // A new iterator over composite, or null when out of memory.
    static SimpleCompositeIterator* CreateSimpleCompositeIterator(SimpleComposite* composite);

    Object* GetComponentObject() const override;
    // The time argument is not used: the placement is always the component's
    // transform at time 0.
    INode* GetComponentINode(TimeValue t, INode* node) const override;
    void DisposeComponentINode(INode* node) const override;
    Control* GetComponentControl() const override;
    WStr GetComponentName() override;
    bool Selected() const override;
    bool Hidden() const override;

protected:
    bool ValidIndex(int index) const override;
    const Object* GetCompositeObject() const override;
    Object* GetCompositeObject() override;

    SimpleComposite* composite;
};
