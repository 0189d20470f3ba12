// CompositeIteratorBase: the walk shared by the component iterators. It keeps
// the current component number and steps over components that are not valid
// (those missing an object or a controller). A locked container
// (A_COMPONENT_LOCK in its flag word) looks empty to every iterator.
#pragma once

#include "component/ComponentIterator.h"

constexpr DWORD A_COMPONENT_LOCK = 0x00080000;

class COMPOSITE_API CompositeIteratorBase : public ComponentIterator {
public:
    CompositeIteratorBase() = default;
    CompositeIteratorBase(const CompositeIteratorBase& o) : ComponentIterator(), index(o.index) {}
    CompositeIteratorBase& operator=(const CompositeIteratorBase& o) {
        index = o.index;
        return *this;
    }

    void First() override;
    void Next() override;
    // True when the container is locked or the walk is past its last column;
    // the column count is read at every call, so a component appended during
    // the walk is reached.
    bool IsDone() override;
    void DeleteThis() override;
    int SubObjIndex() override;
    IComponent* GetComponent(void** iface, ULONG id) const override;
    bool WantsDisplay(ULONG flags) override;
    // The host's sub-object selection colour for a selected component, its
    // selection colour otherwise.
    Point3 DisplayColor(ULONG flags, INode* node, GraphicsWindow* gw) override;
    ~CompositeIteratorBase() override;

protected:
    int index = 0;
};
