// SimpleCompositeIterator: walks the components of a SimpleComposite in
// column order. It holds no reference on the composite and must not outlive it.
//
// It lives beside SimpleComposite because it is made of it: it is built from
// a SimpleComposite*, and its answers are the composite's rows and its own
// operations (GetOpName, IsSubObjSelected, IsSubObjHidden, GetOpTM). A step
// (IsDone, Next) reads the composite's lock bit and rows directly, with no
// look-up of the composite's interfaces.
#pragma once

#include "component/CompositeIteratorBase.h"
#include "host/foundation/Tab.h"

class ReferenceTarget;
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

    void First() override;
    void Next() override;
    // True when the composite is locked or the walk is past its last column,
    // read anew at every call.
    bool IsDone() override;
    Object* GetComponentObject() const override;
    // The node carries the component's transform at t.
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
    // Whether column i of the rows has both an object and a controller.
    bool ValidColumn(int i) const { return (*objects).begin()[i] != nullptr && (*controls).begin()[i] != nullptr; }
    int Columns() const { return objects->Count() < controls->Count() ? objects->Count() : controls->Count(); }
    bool Locked() const;

    SimpleComposite* composite;
    // The composite's two rows, taken once: a step reads them without a call.
    const Tab<ReferenceTarget*>* objects = nullptr;
    const Tab<ReferenceTarget*>* controls = nullptr;
};
