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

/// Walks the components of a SimpleComposite in column order. It holds no
/// reference on the composite and must not outlive it.
///
/// It lives beside SimpleComposite because it is made of it: it is built from a
/// SimpleComposite*, and its answers are the composite's rows and its own
/// operations (GetOpName, IsSubObjSelected, IsSubObjHidden, GetOpTM). A step
/// (IsDone, Next) reads the composite's lock bit and rows directly, with no
/// look-up of the composite's interfaces. An iterator over no composite (null)
/// walks as over an empty one.
/// @ingroup simplecomposite
class COMPOSITE_API SimpleCompositeIterator : public CompositeIteratorBase {
public:
    /// An iterator over composite (may be null), not positioned: callers call
    /// First().
    explicit SimpleCompositeIterator(SimpleComposite* composite);
    /// An iterator over the same composite, at o's position.
    SimpleCompositeIterator(const SimpleCompositeIterator& o) = default;
    /// Takes o's composite and position.
    SimpleCompositeIterator& operator=(const SimpleCompositeIterator& o) = default;
    /// Destroys the iterator; the composite stays.
    ~SimpleCompositeIterator() override;

    /// A new iterator over composite, freed with DeleteThis; null when out of
    /// memory.
    static SimpleCompositeIterator* CreateSimpleCompositeIterator(SimpleComposite* composite);

    void First() override;
    void Next() override;
    /// True when the composite is locked, or the walk is past its last column,
    /// read anew at every call (a column added during the walk is reached);
    /// always for an iterator over no composite.
    bool IsDone() override;
    Object* GetComponentObject() const override;
    /// A temporary node: node carrying the current component's transform at t
    /// (GetOpTM).
    INode* GetComponentINode(TimeValue t, INode* node) const override;
    void DisposeComponentINode(INode* node) const override;
    Control* GetComponentControl() const override;
    WStr GetComponentName() override;
    /// Whether the current component is selected; false over no composite.
    bool Selected() const override;
    /// Whether the current component is hidden; false over no composite.
    bool Hidden() const override;

protected:
    bool ValidIndex(int index) const override;
    const Object* GetCompositeObject() const override;
    Object* GetCompositeObject() override;
    /// Whether column i of the rows has both an object and a controller; i must
    /// lie in [0, Columns()).
    bool ValidColumn(int i) const { return (*objects).begin()[i] != nullptr && (*controls).begin()[i] != nullptr; }
    /// The columns of the composite's rows, valid or not.
    int Columns() const { return objects->Count() < controls->Count() ? objects->Count() : controls->Count(); }
    /// Whether the composite's components are locked.
    bool Locked() const;

    /// The composite walked, or null.
    SimpleComposite* composite;
    /// The composite's objects row, taken once: a step reads it without a call.
    const Tab<ReferenceTarget*>* objects = nullptr;
    /// The composite's controllers row, taken once.
    const Tab<ReferenceTarget*>* controls = nullptr;
};
