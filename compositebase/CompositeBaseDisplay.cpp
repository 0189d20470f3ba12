// CompositeBase in the viewport: drawing, hit testing and the boxes, each
// by walking the components and handing the call to each one's evaluated
// object, placed by a temporary node that carries the component's
// transform on top of the composite's node. In box mode the composite draws
// and hit-tests one box, its local box, instead of its components.
#include "compositebase/CompositeBase.h"

#include "component/ComponentCursor.h"
#include "component/TemporaryComponent.h"
#include "compositebase/NestingWalk.h"
#include "compositebase/WorldBoundBox.h"
#include "host/foundation/Box3.h"
#include "host/graphics/DisplayFlags.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/NodeMaterials.h"
#include "host/viewport/HitRecord.h"
#include "host/viewport/ViewExp.h"
#include "host/viewport/WireDrawing.h"

using tavlo::ComponentCursor;
using tavlo::NestingWalk;
using tavlo::PlaceLocalBoundBox;
using tavlo::TemporaryComponent;

namespace {

// The interface id under which a component's own container is asked for.
constexpr ULONG kContainerInterface = 0x1090;
constexpr int kPickBox = 4;

// The box's corners in the order its 12 edges are drawn in box mode.
constexpr int kBoxEdges[12][2] = {{0, 1}, {3, 1}, {3, 2}, {0, 2}, {0, 4}, {1, 5},
                                  {2, 6}, {3, 7}, {6, 7}, {6, 4}, {5, 4}, {5, 7}};

// The temporary node of the component an iterator stands on, given back to
// the iterator when done with, on every way out.
class ComponentNode {
public:
    ComponentNode(const ComponentCursor& it, TimeValue t, INode* compositeNode)
        : it_(it), node_(it.GetComponentINode(t, compositeNode)) {}
    ComponentNode(const ComponentNode&) = delete;
    ComponentNode& operator=(const ComponentNode&) = delete;
    ~ComponentNode() {
        if (node_) it_.DisposeComponentINode(node_);
    }
    INode* get() const { return node_; }

private:
    const ComponentCursor& it_;
    INode* node_;
};

// The component an iterator stands on, made ready for a display or hit-test
// call: its object, its own container interface, its temporary node and its
// evaluated object. Released in reverse: the node, the container, the state.
class PreparedComponent {
public:
    PreparedComponent(CompositeBase& composite, const ComponentCursor& it, TimeValue t, INode* compositeNode)
        : object_(it.GetObject()),
          container_(it.GetComponent(nullptr, kContainerInterface)),
          node_(it, t, compositeNode),
          state_(composite.EvalPipeObj(t, object_)) {}

    Object* Evaluated() const { return state_.obj; }
    INode* Node() const { return node_.get(); }
    void ReleaseContainer() { container_.Release(); }

private:
    Object* object_;
    TemporaryComponent container_;
    ComponentNode node_;
    ObjectState state_;
};

// Calls visit for each component of the walk, or with candidates only for
// those among them (ascending), until visit answers false.
template <class Visit>
void VisitComponents(ComponentCursor& walk, const std::vector<int>* candidates, Visit visit) {
    if (!candidates) {
        for (; !walk.Done(); walk.Next())
            if (!visit()) return;
        return;
    }
    for (const int i : *candidates) {
        walk.SeekForward(i);
        if (walk.Done()) return;
        if (walk.Index() == i && !visit()) return;
    }
}

bool BoxMode(GraphicsWindow* gw) { return (gw->getRndLimits() & GW_BOX_MODE) != 0; }

// The edited composite's components are hit-tested without selection
// filtering and without the edited-object mark.
int ComponentHitFlags(int flags) {
    return flags & DISP_EDITED_OBJECT ? flags & ~(HIT_SELONLY | HIT_UNSELONLY | DISP_EDITED_OBJECT) : flags;
}

// Hit-tests the box through gw (already in hit-test mode): its two faces,
// then its four sides. A window selection needs each group wholly inside;
// the last side joins corners that the faces have already tested, so its
// own answer is not read.
int BoxHitTest(GraphicsWindow* gw, const Box3& box, bool abortOnHit) {
    const HitRegion& region = gw->getHitRegion();
    const bool window = !region.IsPoint() && !region.IsCrossing();
    const Point3 faces[2][4] = {{box[0], box[1], box[3], box[2]}, {box[4], box[5], box[7], box[6]}};
    const Point3 sides[4][2] = {{box[0], box[4]}, {box[1], box[5]}, {box[2], box[6]}, {box[3], box[7]}};
    for (int group = 0; group < 6; ++group) {
        if (group < 2) {
            gw->polyline(4, faces[group], nullptr, 1, nullptr);
        } else {
            gw->polyline(2, sides[group - 2], nullptr, 0, nullptr);
        }
        if (group == 5) break;
        if (window) {
            if (!gw->checkHitCode()) return 0;
            gw->clearHitCode();
        }
        if (abortOnHit && gw->checkHitCode()) return 1;
    }
    if (window) return 1;
    return gw->checkHitCode() ? 1 : 0;
}

}  // namespace

int CompositeBase::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    const NestingWalk level(this);
    if (!level.Allowed()) return 0;
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    const bool authority = isCompositeAuthority(authority_display, flags);
    const Point3 nodeColour = NodeWireColor(inode);

    if (BoxMode(gw)) {
        if (authority || !(flags & DISP_COLOR_CHOSEN)) gw->setColor(LINE_COLOR, nodeColour);
        Box3 box;
        GetLocalBoundBox(t, nullptr, vpt, box);
        gw->setTransform(inode->GetObjectTM(t));
        gw->startSegments();
        for (const auto& edge : kBoxEdges) {
            const Point3 seg[2] = {box[edge[0]], box[edge[1]]};
            gw->segment(seg, 1);
        }
        gw->endSegments();
        return 0;
    }

    // A nested composite must neither claim authority nor choose a colour.
    const int componentFlags = authority ? (flags & ~DISP_SUBOBJECT) | DISP_COLOR_CHOSEN : flags;
    int result = 0;
    for (ComponentCursor walk(*this, Records()); !walk.Done(); walk.Next()) {
        if (!walk.WantsDisplay(static_cast<ULONG>(flags))) continue;
        if (NumNodeMtls(inode) > 1) gw->setMaterial(GetNodeMtls(inode)[0], 0);
        if (authority) {
            gw->setColor(LINE_COLOR, walk.DisplayColor(static_cast<ULONG>(flags), inode, gw));
        } else if (!(flags & DISP_COLOR_CHOSEN)) {
            gw->setColor(LINE_COLOR, nodeColour);
        }
        const PreparedComponent component(*this, walk, t, inode);
        if (Object* evaluated = component.Evaluated())
            result += evaluated->Display(t, component.Node(), vpt, componentFlags);
    }
    if (authority) gw->setColor(LINE_COLOR, nodeColour);
    return result;
}

int CompositeBase::Display(TimeValue, INode*, ViewExp*, int, ModContext*) { return 0; }

int CompositeBase::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    const NestingWalk level(this);
    if (!level.Allowed()) return 0;
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    if (BoxMode(gw)) {
        Box3 box;
        const Matrix3 tm = inode->GetObjectTM(t);
        GetLocalBoundBox(t, nullptr, vpt, box);
        gw->setTransform(tm);
        const DWORD savedLimits = gw->getRndLimits();
        gw->setRndLimits((savedLimits & ~GW_ILLUM) | GW_PICK);
        HitRegion hr;
        MakeHitRegion(hr, type, crossing, kPickBox, p);
        gw->setHitRegion(&hr);
        gw->clearHitCode();
        const int result = BoxHitTest(gw, box, (flags & HIT_ABORTONHIT) != 0);
        gw->setRndLimits(savedLimits);
        return result;
    }

    const int componentFlags = ComponentHitFlags(flags);
    std::vector<int> candidates;
    const bool culled = HitCandidates(t, inode, type, crossing, p, vpt, candidates);
    int result = 0;
    bool stopped = false;
    ComponentCursor walk(*this, Records(), true);
    VisitComponents(walk, culled ? &candidates : nullptr, [&] {
        if (walk.Hidden()) return true;
        int r = 0;
        {
            const PreparedComponent component(*this, walk, t, inode);
            if (Object* evaluated = component.Evaluated())
                r = evaluated->HitTest(t, component.Node(), type, crossing, componentFlags, p, vpt);
        }
        if (r && (componentFlags & HIT_ABORTONHIT)) {
            stopped = true;
            return false;
        }
        result += r;
        return true;
    });
    return stopped ? 1 : result;
}

int CompositeBase::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                           ModContext* mc) {
    const NestingWalk level(this);
    if (!level.Allowed()) return 0;
    if (!vpt) return 0;
    const int componentFlags = ComponentHitFlags(flags);
    std::vector<int> candidates;
    const bool culled = HitCandidates(t, inode, type, crossing, p, vpt, candidates);
    int result = 0;
    ComponentCursor walk(*this, Records(), true);
    VisitComponents(walk, culled ? &candidates : nullptr, [&] {
        if (walk.Hidden()) return true;
        if ((flags & HIT_SELONLY) && !walk.Selected()) return true;
        if ((flags & HIT_UNSELONLY) && walk.Selected()) return true;
        PreparedComponent component(*this, walk, t, inode);
        Object* evaluated = component.Evaluated();
        const int r = evaluated ? evaluated->HitTest(t, component.Node(), type, crossing, componentFlags, p, vpt) : 0;
        component.ReleaseContainer();
        if (!r) return true;
        // The hit names the composite's own node; the component is read back
        // from the information value, never from the node.
        vpt->LogHit(inode, mc, 0, static_cast<ULONG>(walk.Index()), nullptr);
        result += r;
        return !(flags & HIT_ABORTONHIT);
    });
    return result;
}

int CompositeBase::SubObjectIndex(HitRecord* hitRec) { return hitRec ? static_cast<int>(hitRec->hitInfo) : 0; }

void CompositeBase::GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) {
    const NestingWalk level(this);
    if (!level.Allowed()) return;
    bool selectedOnly = false;
    if (useSel) {
        for (ComponentCursor walk(*this, Records(), true); !walk.Done() && !selectedOnly; walk.Next())
            selectedOnly = !walk.Hidden() && walk.Selected();
    }
    Box3 compBox;  // one for the whole walk: not emptied between components
    for (ComponentCursor walk(*this, Records(), true); !walk.Done(); walk.Next()) {
        if (walk.Hidden() || (selectedOnly && !walk.Selected())) continue;
        Matrix3 m = tm ? *tm : Matrix3();
        walk.Place(t, m, nullptr);
        {
            const Object* object = walk.GetObject();
            const TemporaryComponent container(walk.GetComponent(nullptr, kContainerInterface));
            const ObjectState state = EvalPipeObj(t, const_cast<Object*>(object));
            if (state.obj) state.obj->GetDeformBBox(t, compBox, &m, selectedOnly ? 1 : 0);
        }
        if (!compBox.IsEmpty()) box += compBox;
    }
    if (box.IsEmpty()) box.EnlargeBy(0.001f);
}

void CompositeBase::GetLocalBoundBox(TimeValue t, INode*, ViewExp*, Box3& box) {
    Matrix3 identity;
    GetDeformBBox(t, box, &identity, 0);
}

void CompositeBase::GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    PlaceLocalBoundBox(*this, t, inode, vpt, box);
}
