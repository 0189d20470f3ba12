#include "host/app/TransformModBox.h"

#include "host/app/IObjParam.h"
#include "host/app/Transformer.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/viewport/SubObjAxisCollector.h"
#include "host/viewport/ViewExp.h"

namespace {
// The rotation of tm with unit axes, no translation.
Matrix3 Axes(const Matrix3& tm) {
    Matrix3 axes;
    // Normalizing the rows drops the scale: a row (0, 2, 0) becomes (0, 1, 0).
    for (int i = 0; i < 3; ++i) axes.SetRow(i, Normalize(tm.GetRow(i)));
    return axes;
}
}  // namespace

int TransformModBox::proc(HWND hWnd, int msg, int point, int flags, IPoint2 m) {
    switch (msg) {
        case MOUSE_POINT:
            if (point == 0) return Begin(hWnd, flags, m) ? 1 : 0;
            // The release point may differ from that of the last move, so it is applied before the
            // hold is accepted.
            Step(hWnd, m);
            End();
            return 0;
        case MOUSE_MOVE:
            Step(hWnd, m);
            return 1;
        case MOUSE_ABORT:
            Cancel();
            return 0;
        default:
            return 1;
    }
}

void TransformModBox::FixAxis(TimeValue t, HWND hWnd) {
    ModContextList contexts;
    INodeTab nodes;
    ip_->GetModContexts(contexts, nodes);
    INode* node = nodes.Count() > 0 ? nodes[0] : nullptr;
    ModContext* mc = contexts.Count() > 0 ? contexts[0] : nullptr;
    const Matrix3 nodeTM = node ? node->GetObjectTM(t) : Matrix3();
    partm_ = nodeTM;
    SubObjAxisCollector centres(SO_CENTER_SELECTION), tms(SO_CENTER_PIVOT);
    obj_->GetSubObjectCenters(&centres, t, node, mc);
    obj_->GetSubObjectTMs(&tms, t, node, mc);
    const Point3 centre = centres.SelectionCenter();

    Matrix3 axes;  // world
    switch (ip_->GetRefCoordSys()) {
        case COORDS_VIEW:
        case COORDS_SCREEN: {
            ViewExp* vpt = ip_->GetViewExp(hWnd);
            if (vpt) axes = Axes(Inverse(vpt->getGW()->getView()));
            break;
        }
        case COORDS_LOCAL:
            axes = Axes(tms.tms.size() == 1 ? tms.tms.front().tm : nodeTM);
            break;
        default:
            break;
    }
    axes.NoTrans();

    localOrigin_ = 0;
    Point3 origin = centre;
    switch (ip_->GetPivotMode()) {
        case CENTRE_EACH_PIVOT:
            localOrigin_ = 1;
            break;
        case CENTRE_COORD_ORIGIN:
            origin = ip_->GetRefCoordSys() == COORDS_LOCAL ? nodeTM.GetTrans() : Point3();
            break;
        case CENTRE_OBJECT_PIVOT:
            if (node) origin = node->GetNodeTM(t).GetTrans();
            break;
        default:
            break;
    }
    axis_ = axes;
    axis_.SetTrans(origin);
}

bool TransformModBox::Begin(HWND hWnd, int flags, IPoint2 m) {
    // Refusing a press during a drag keeps a second hold from being opened over the first.
    if (dragging_ || !obj_ || !ip_ || !ip_->GetViewExp(hWnd)) return false;
    time_ = ip_->GetTime();
    obj_->TransformStart(time_);
    theHold.Begin();
    obj_->TransformHoldingStart(time_);
    cloning_ = (flags & MOUSE_SHIFT) != 0;
    if (cloning_) obj_->CloneSelSubComponents(time_);
    FixAxis(time_, hWnd);
    // The mark is taken after cloning: if the clones left 3 open records, each step restores to 3
    // and the clones survive.
    mark_ = theHold.NumOpenRecords();
    start_ = m;
    dragging_ = true;
    return true;
}

void TransformModBox::Step(HWND hWnd, IPoint2 m) {
    ViewExp* vpt = ip_ ? ip_->GetViewExp(hWnd) : nullptr;
    if (!dragging_ || !vpt) return;
    theHold.RestoreTo(mark_);
    // Apply takes both matrices by non-const reference, so it gets copies and the next step still
    // finds the values fixed at the press.
    Matrix3 partm = partm_, axis = axis_;
    GetTransformer().Apply(obj_, time_, *vpt, partm, axis, localOrigin_, start_, m);
}

void TransformModBox::End() {
    if (!dragging_) return;
    dragging_ = false;
    if (cloning_) obj_->AcceptCloneSelSubComponents(time_);
    theHold.Accept(GetTransformer().UndoName());
}

void TransformModBox::Cancel() {
    if (!dragging_) return;
    dragging_ = false;
    theHold.Cancel();
}
