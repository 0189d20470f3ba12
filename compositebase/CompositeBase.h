// CompositeBase: an object the host sees as one shape or geometry object
// while it holds several component objects. It keeps no storage of its own:
// it reaches its components only through its IComponent part, by walking a
// fresh iterator from MakeIterator().
#pragma once

#include "component/IComponent.h"
#include "refarray/RefArrayBase.h"

class ShapeHierarchy;

class COMPOSITE_API CompositeBase : public RefArrayBase, public IComponent {
public:
    CompositeBase();
    ~CompositeBase() override;

    void DeleteThis() override;

    // While locked every iterator over this object is done at once, so what
    // runs in the middle of a change sees an object without components.
    void LockComponent();
    void UnlockComponent();
    bool IsComponentLocked() const;

protected:
    int subObjLevel = 0;                       // 0 object level, 1 "Component"
    ShapeHierarchy* curveHierarchy = nullptr;  // owned; kept once built
};
