// CompositeBase at the Component level: drag steps handed to the selected
// components' controllers, and the centres and matrices of the gizmo.
#include "compositebase/CompositeBase.h"

#include "component/ComponentWalk.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/SubObjAxisCallback.h"

#include <unordered_set>

using tavlo::ComponentWalk;

void CompositeBase::TransformComponents(TimeValue t, SetXFormPacket& request, bool everyComponent) {
    // Components sharing a controller move together, once: the request is a
    // step of the drag, and a second hand-out would move them twice as far.
    // Only a controller this object refers to more than once can come again.
    std::unordered_set<Control*> shared;
    for (ComponentWalk walk(*this); !walk.Done(); walk.Next()) {
        Control* control = walk->GetComponentControl();
        if (!control || !(everyComponent || walk->Selected())) continue;
        if (LinkCount(control) > 1 && !shared.insert(control).second) continue;
        control->SetValue(t, &request, 1, CTRL_RELATIVE);
    }
}

void CompositeBase::Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL) {
    SetXFormPacket request(val, partm, tmAxis);
    TransformComponents(t, request, false);
}

void CompositeBase::Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin) {
    SetXFormPacket request(val, localOrigin != 0, partm, tmAxis);
    TransformComponents(t, request, false);
}

void CompositeBase::Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin) {
    SetXFormPacket request(val, localOrigin != 0, partm, tmAxis);
    TransformComponents(t, request, false);
}

namespace {
// Reports each selected component's world matrix (its transform, then the
// node's object transform) with its index.
template <class Report>
void ForEachSelectedWorldTM(IComponent& container, TimeValue t, INode* node, Report report) {
    const Matrix3 ntm = node ? node->GetObjectTM(t) : Matrix3();
    for (ComponentWalk walk(container); !walk.Done(); walk.Next()) {
        Control* control = walk->GetComponentControl();
        if (!control || !walk->Selected()) continue;
        Matrix3 tm = ntm;
        Interval valid = NEVER;
        control->GetValue(t, &tm, valid, CTRL_RELATIVE);
        report(tm, walk->SubObjIndex());
    }
}
}  // namespace

void CompositeBase::GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext*) {
    if (!cb) return;
    ForEachSelectedWorldTM(*this, t, node, [cb](const Matrix3& tm, int id) { cb->Center(tm.GetTrans(), id); });
}

void CompositeBase::GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext*) {
    if (!cb) return;
    ForEachSelectedWorldTM(*this, t, node, [cb](const Matrix3& tm, int id) { cb->TM(tm, id); });
}
