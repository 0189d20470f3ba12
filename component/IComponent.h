// IComponent: the interface of an object that holds components.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/Types.h"

class ComponentIterator;
class Control;
class INode;
class Matrix3;
class Object;
class WStr;

/// The interface ID of IComponent, for Animatable::GetInterface.
/// @ingroup component
constexpr ULONG I_COMPONENT = 0x12A0;

/// Answered by an object that holds components (a composite, or a leaf that
/// wraps one object), through GetInterface(I_COMPONENT). Everything that
/// works over components walks them with the iterators made here. A leaf
/// holds its one object for good: it refuses Add, ignores Remove and the
/// selection calls, and makes no iterators.
/// @ingroup component
class COMPOSITE_API IComponent {
public:
    /// Drops temporary data; a temporary container (a leaf made only for one
    /// operation) deletes itself here, so the caller must not use it after.
    virtual void DisposeTemporary() = 0;
    /// Removes the component at the iterator's position: it becomes a hole
    /// and the other components keep their numbers. Undoable while the hold
    /// is holding. Throws TabOutOfRangeException for an iterator that is not
    /// at a component (done).
    virtual void Remove(ComponentIterator& it) = 0;
    /// Adds the object of a scene node; tm is the container's own node
    /// transform. With consume the node is deleted and the component gets a
    /// new controller, otherwise it shares the node's. False, and nothing
    /// changed: for a null node or a node without an object; when the node's
    /// object, or without consume its controller, depends on the container
    /// (the reference would close a loop); when the object or its base is a
    /// temporary leaf; when the object would nest objects more than
    /// kMaxNestingLevels (64) levels deep; and always for a leaf, which holds
    /// no components of its own.
    virtual bool Add(TimeValue t, INode* node, Matrix3& tm, bool consume) = 0;
    /// Adds obj named name, placed at value (a world transform) under
    /// newParent, the container's node transform; oldParent is what value was
    /// seen from before. ctrl becomes the component's controller (a new one
    /// when null). False, and nothing changed: for a null obj; when obj or
    /// ctrl depends on the container (a loop); when obj or its base is a
    /// temporary leaf; when obj would nest objects more than
    /// kMaxNestingLevels (64) levels deep; and always for a leaf.
    virtual bool Add(TimeValue t, Object* obj, const WStr& name, Matrix3& value, Matrix3& newParent, Matrix3& oldParent,
                     Control* ctrl) = 0;
    /// A new forward iterator, owned by the caller (ComponentIterator::DeleteThis);
    /// null when out of memory, and from a leaf.
    virtual ComponentIterator* MakeIterator() = 0;
    /// A new iterator that walks backwards, owned by the caller; null when
    /// out of memory, and from a leaf.
    virtual ComponentIterator* MakeReverseIterator() = 0;
    /// Wraps obj in a new leaf (see SimpleLeaf::CreateLeaf); with replace,
    /// whatever referred to obj refers to the leaf instead. Null for a
    /// container that makes no leaves (a leaf).
    virtual Object* MakeLeaf(Object* obj, bool replace) = 0;
    /// True for a one-object leaf, false for a composite.
    virtual bool IsLeaf() = 0;
    /// Selects component index (select nonzero) or deselects it;
    /// deselecting a container also deselects everything inside it.
    /// Selecting an index outside the components is ignored.
    virtual void SelectOp(int index, int select) = 0;
    /// Deselects every component, those inside nested containers included.
    virtual void ClearSelection() = 0;
    /// The number of selected components (hidden ones too), with those
    /// selected inside visible nested containers.
    virtual int GetSubSelectionCount() = 0;

protected:
    ~IComponent() = default;
};
