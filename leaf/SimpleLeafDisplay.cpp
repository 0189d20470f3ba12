// SimpleLeaf in the viewport: drawing, hit testing and the boxes go to the
// wrapped object's evaluated form; the local box is cached over the time the
// wrapped object holds still, until its geometry or display changes.
#include "leaf/SimpleLeaf.h"

#include "compositebase/NestingDepth.h"
#include "compositebase/NestingWalk.h"
#include "compositebase/WorldBoundBox.h"
#include "host/scene/INode.h"

using tavlo::NestingDepth;
using tavlo::NestingWalk;
using tavlo::PlaceLocalBoundBox;

namespace {
// The part bits of a change that can move the wrapped object's box.
constexpr PartID kBoxParts = 0x1002;
constexpr int kLeafRef = 1;  // the wrapped object
}  // namespace

RefResult SimpleLeaf::NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                                       RefMessage message, BOOL propagate) {
    if (message == REFMSG_CHANGE && (partID & kBoxParts)) bboxCache.Init();
    // The wrapped object going leaves the leaf empty, which changes what
    // the leaf is for whatever holds it: the host tells only the leaf.
    const bool lostObject = message == REFMSG_TARGET_DELETED && hTarget && hTarget == GetReference(kLeafRef);
    if (lostObject) {
        // It may already be half destroyed: ask it nothing more.
        leafObject = nullptr;
        bboxCache.Init();
    }
    const RefResult result = ShapeObject::NotifyRefChanged(changeInt, hTarget, partID, message, propagate);
    if (lostObject) {
        try {
            NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
        } catch (...) {
            // Told from inside the object's deletion (a destructor, or
            // DeleteMe cleaning up), which must not fail: the leaf is empty
            // and its box forgotten, whatever a dependent could not do.
        }
    }
    // A change goes no further up than the bound, whatever the host linked.
    if (message == REFMSG_CHANGE && NestingHeight() > NestingDepth::kMax) return REF_STOP;
    return result;
}

int SimpleLeaf::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                        ModContext*) {
    return SimpleLeaf::HitTest(t, inode, type, crossing, flags, p, vpt);
}

int SimpleLeaf::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    const NestingWalk level(this);
    if (!leafObject || !level.Allowed()) return 0;
    const ObjectState os = leafObject->Eval(t);
    return os.obj ? os.obj->HitTest(t, inode, type, crossing, flags, p, vpt) : 0;
}

int SimpleLeaf::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags, ModContext* mc) {
    const NestingWalk level(this);
    return leafObject && level.Allowed() ? leafObject->Display(t, inode, vpt, flags, mc) : 0;
}

int SimpleLeaf::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    const NestingWalk level(this);
    if (!leafObject || !level.Allowed()) return 0;
    const ObjectState os = leafObject->Eval(t);
    return os.obj ? os.obj->Display(t, inode, vpt, flags) : 0;
}

void SimpleLeaf::GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    PlaceLocalBoundBox(*this, t, inode, vpt, box);
}

void SimpleLeaf::GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    // The box is kept over the time the wrapped object holds still: one that
    // changes with time is measured again at a time outside that.
    if (!bboxCache.IsEmpty() && bboxValid.InInterval(t)) {
        box = bboxCache;
        return;
    }
    const NestingWalk level(this);
    if (!leafObject || !level.Allowed()) return;
    const ObjectState os = leafObject->Eval(t);
    if (!os.obj) return;
    // Measured into a box of its own: an object that adds to the box it is
    // given (a composite does) must not bring the caller's box into the cache.
    Box3 measured;
    os.obj->GetLocalBoundBox(t, inode, vpt, measured);
    box = measured;
    bboxCache = measured;
    bboxValid = leafObject->ObjectValidity(t);
    bboxValid &= os.obj->ObjectValidity(t);
}

void SimpleLeaf::GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) {
    const NestingWalk level(this);
    if (!leafObject || !level.Allowed()) return;
    const ObjectState os = leafObject->Eval(t);
    if (os.obj) os.obj->GetDeformBBox(t, box, tm, useSel);
}
