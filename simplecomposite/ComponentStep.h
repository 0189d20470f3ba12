// ComponentStep and its helpers: one visible component of a SimpleComposite
// as the builders of its combined geometry and of its box trees treat it,
// evaluated, placed and released in turn. Shared by the composite's own
// builders and by its geometry cache's updates, so that a rebuild and an
// update see a component the same way.
#pragma once

#include "component/ComponentCursor.h"
#include "component/TemporaryComponent.h"
#include "host/foundation/Box3.h"
#include "host/scene/INode.h"
#include "simplecomposite/SimpleComposite.h"

#include <memory>

namespace tavlo {

// The interface id under which a component's own container is asked for.
constexpr ULONG kContainerInterface = 0x1090;

// One visible component being treated: its object evaluated at t, its own
// container interface (released when the component is done) and its
// transform at t with the time over which that transform holds.
class ComponentStep {
public:
    ComponentStep(SimpleComposite& composite, TimeValue t, const ComponentCursor& it)
        : state_(composite.EvalPipeObj(t, it.GetObject())), container_(it.GetComponent(nullptr, kContainerInterface)) {
        it.Place(t, placement_, &placementValid_);
    }

    Object* Evaluated() const { return state_.obj; }
    const Matrix3& Placement() const { return placement_; }
    const Interval& PlacementValidity() const { return placementValid_; }

private:
    ObjectState state_;
    TemporaryComponent container_;
    Matrix3 placement_;
    Interval placementValid_ = FOREVER;
};

// A converted object that is not the one converted goes when it is done with.
class Converted {
public:
    Converted(Object* from, Object* result) : from_(from), result_(result) {}
    Converted(const Converted&) = delete;
    Converted& operator=(const Converted&) = delete;
    ~Converted() {
        if (result_ && result_ != from_) result_->DeleteMe();
    }
    Object* get() const { return result_; }

private:
    Object* from_;
    Object* result_;
};

// The evaluated component's own box placed by its transform, in the
// composite's space; empty when the object has none.
inline Box3 PlacedBox(Object& evaluated, const ComponentStep& step, TimeValue t, INode* inode, ViewExp* vpt) {
    const Matrix3& tm = step.Placement();
    const std::unique_ptr<INodeTransformed, void (*)(INodeTransformed*)> placed(CreateINodeTransformed(inode, tm, 1),
                                                                                DeleteINodeTransformed);
    Box3 cbox;
    evaluated.GetLocalBoundBox(t, placed.get(), vpt, cbox);
    return cbox.IsEmpty() ? cbox : cbox * tm;
}

}  // namespace tavlo
