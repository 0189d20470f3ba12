// ComponentIterator: a cursor over the components of an IComponent. The
// calling pattern: First(); while !IsDone() use the accessors, then Next();
// finally DeleteThis(). The accessors do not check the position: used once
// IsDone() is true they throw TabOutOfRangeException.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/HeapOperators.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"
#include "host/foundation/WStr.h"

class Control;
class GraphicsWindow;
class IComponent;
class INode;
class Object;

/// A cursor over the components of an IComponent, made by
/// IComponent::MakeIterator or MakeReverseIterator. The calling pattern:
///
///     ComponentIterator* it = container->MakeIterator();
///     for (it->First(); !it->IsDone(); it->Next()) { ... it->GetComponentObject() ... }
///     it->DeleteThis();
///
/// The accessors do not check the position: used once IsDone() is true they
/// throw TabOutOfRangeException. Only components with both an object and a
/// controller are visited; holes left by removals are stepped over.
/// @ingroup component
class COMPOSITE_API ComponentIterator : public TavloHeapOperators {
public:
    /// Goes to the first component (or is done at once for a container without
    /// one).
    virtual void First() = 0;
    /// Goes to the next component, stepping over holes.
    virtual void Next() = 0;
    /// True once the walk is past the last component, and at once while the
    /// container is locked (A_COMPONENT_LOCK).
    virtual bool IsDone() = 0;
    /// Frees the iterator: whoever made it through MakeIterator calls this
    /// once, instead of delete.
    virtual void DeleteThis() = 0;
    /// The current component's index (its column), which stays the same while
    /// other components come and go.
    virtual int SubObjIndex() = 0;
    /// The IComponent of the current component's base object when that is
    /// itself a container (a nested composite or a leaf), else null; with iface
    /// set, also stores the base object's answer to GetInterface(id) there.
    virtual IComponent* GetComponent(void** iface, ULONG id) const = 0;
    /// The current component's object.
    virtual Object* GetComponentObject() const = 0;
    /// A temporary node standing for node with the current component's
    /// transform at t composed onto it, for drawing and hit-testing the
    /// component through the host's calls; give it back to
    /// DisposeComponentINode before moving on.
    virtual INode* GetComponentINode(TimeValue t, INode* node) const = 0;
    /// Frees a node that GetComponentINode made; a real scene node or null is
    /// left alone.
    virtual void DisposeComponentINode(INode* node) const = 0;
    /// The current component's transform controller.
    virtual Control* GetComponentControl() const = 0;
    /// The current component's name.
    virtual WStr GetComponentName() = 0;
    /// Whether the current component is selected.
    virtual bool Selected() const = 0;
    /// Whether the current component is hidden.
    virtual bool Hidden() const = 0;
    /// Whether the current component is drawn with the display flags flags.
    virtual bool WantsDisplay(ULONG flags) = 0;
    /// The colour in which the container draws the current component when it
    /// chooses the colours itself (CompositeBase::isCompositeAuthority).
    virtual Point3 DisplayColor(ULONG flags, INode* node, GraphicsWindow* gw) = 0;

protected:
    /// Whether the walk may stop at index: a component with both an object and
    /// a controller.
    virtual bool ValidIndex(int index) const = 0;

public:
    /// Destroys the iterator; callers use DeleteThis.
    virtual ~ComponentIterator();

protected:
    /// The container walked; null for an iterator over none.
    virtual const Object* GetCompositeObject() const = 0;
    /// The container walked; null for an iterator over none.
    virtual Object* GetCompositeObject() = 0;
};
