// CompositeIteratorBase: the walk shared by the component iterators. It keeps
// the current component number and steps over components that are not valid
// (those missing an object or a controller). A locked container
// (A_COMPONENT_LOCK in its flag word) looks empty to every iterator.
#pragma once

#include "component/ComponentIterator.h"

/// The bit of a container's flag word that locks its components: while it is
/// set every iterator over the container is done at once (see
/// CompositeBase::LockComponent, ComponentLock).
/// @ingroup component
constexpr DWORD A_COMPONENT_LOCK = 0x00080000;

/// The walk shared by the component iterators. It keeps the current component
/// number and steps over components that are not valid (those missing an object
/// or a controller). A locked container (A_COMPONENT_LOCK in its flag word)
/// looks empty to every iterator. A derived class gives the container
/// (GetCompositeObject), ValidIndex and the accessors.
/// @ingroup component
class COMPOSITE_API CompositeIteratorBase : public ComponentIterator {
public:
    /// An iterator at index 0, not positioned: callers call First().
    CompositeIteratorBase() = default;
    /// An iterator at o's position.
    CompositeIteratorBase(const CompositeIteratorBase& o) : ComponentIterator(), index(o.index) {}
    /// Takes o's position.
    CompositeIteratorBase& operator=(const CompositeIteratorBase& o) {
        index = o.index;
        return *this;
    }

    void First() override;
    void Next() override;
    /// True when the container is locked or the walk is past its last column;
    /// the column count is read at every call, so a component appended during
    /// the walk is reached.
    bool IsDone() override;
    /// Deletes the iterator.
    void DeleteThis() override;
    int SubObjIndex() override;
    /// As ComponentIterator::GetComponent; null too when the container has no
    /// reference array or the column no object.
    IComponent* GetComponent(void** iface, ULONG id) const override;
    /// True for a component that is not hidden, whatever flags.
    bool WantsDisplay(ULONG flags) override;
    /// The host's sub-object selection colour for a selected component, its
    /// selection colour otherwise.
    Point3 DisplayColor(ULONG flags, INode* node, GraphicsWindow* gw) override;
    /// Destroys the iterator.
    ~CompositeIteratorBase() override;

protected:
    /// The current component's column.
    int index = 0;
};
