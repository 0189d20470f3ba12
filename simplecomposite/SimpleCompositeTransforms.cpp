// SimpleComposite: dragging the selected components. The drag's placement is
// captured once when it starts; each step becomes one request handed to the
// chosen components' controllers. A step visits the selected components
// only, so that it costs the same in a composite of any size.
#include "simplecomposite/SimpleComposite.h"

#include "component/CompositeIteratorBase.h"
#include "enumerators/AmbientTmEnumerator.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/SubObjAxisCallback.h"
#include "simplecomposite/GeometryCache.h"

#include <unordered_set>

const std::vector<int>& SimpleComposite::SelectedColumns() { return cache_->SelectedColumns(selBits); }

void SimpleComposite::TransformStart(TimeValue) {
    AmbientTmEnumerator ambient(this, nullptr);
    DoEnumDependents(&ambient);
    if (ambient.TmIsValid()) ambientTM = ambient.AmbientTm();
}

void SimpleComposite::TransformSelected(TimeValue t, SetXFormPacket& request) {
    if (insertPtAdjustActive) {
        TransformComponents(t, request, true);
        return;
    }
    // A copy: a controller's change may reach code that changes the selection.
    const std::vector<int> columns = SelectedColumns();
    // Components sharing a controller move together, once (see
    // CompositeBase::TransformComponents).
    std::unordered_set<Control*> shared;
    for (const int i : columns) {
        // Read anew at each step, as the iterator does: a locked composite
        // shows no components, and an undo may have taken columns back.
        if (TestAFlag(A_COMPONENT_LOCK) || i >= NumRefCols()) break;
        auto* control = static_cast<Control*>(componentControls[i]);
        if (!control || !componentObjects[i]) continue;
        if (LinkCount(control) > 1 && !shared.insert(control).second) continue;
        control->SetValue(t, &request, 1, CTRL_RELATIVE);
    }
}

void SimpleComposite::Move(TimeValue t, Matrix3&, Matrix3& tmAxis, Point3& val, BOOL) {
    SetXFormPacket request(val, ambientTM, tmAxis);
    TransformSelected(t, request);
}

void SimpleComposite::Rotate(TimeValue t, Matrix3&, Matrix3& tmAxis, Quat& val, BOOL localOrigin) {
    SetXFormPacket request(val, localOrigin != 0, ambientTM, tmAxis);
    TransformSelected(t, request);
}

void SimpleComposite::Scale(TimeValue t, Matrix3&, Matrix3& tmAxis, Point3& val, BOOL localOrigin) {
    SetXFormPacket request(val, localOrigin != 0, ambientTM, tmAxis);
    TransformSelected(t, request);
}

namespace {
// Reports each selected component's world matrix (its transform, then the
// node's object transform) with its index.
template <class Report>
void ForEachSelectedWorldTM(SimpleComposite& composite, const std::vector<int>& columns,
                            const Tab<ReferenceTarget*>& objects, const Tab<ReferenceTarget*>& controls, TimeValue t,
                            INode* node, Report report) {
    const Matrix3 ntm = node ? node->GetObjectTM(t) : Matrix3();
    for (const int i : columns) {
        if (composite.TestAFlag(A_COMPONENT_LOCK) || i >= composite.NumRefCols()) break;
        auto* control = static_cast<Control*>(controls[i]);
        if (!control || !objects[i]) continue;
        Matrix3 tm = ntm;
        Interval valid = NEVER;
        control->GetValue(t, &tm, valid, CTRL_RELATIVE);
        report(tm, i);
    }
}
}  // namespace

void SimpleComposite::GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext*) {
    if (!cb) return;
    const std::vector<int> columns = SelectedColumns();
    ForEachSelectedWorldTM(*this, columns, componentObjects, componentControls, t, node,
                           [cb](const Matrix3& tm, int id) { cb->Center(tm.GetTrans(), id); });
}

void SimpleComposite::GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext*) {
    if (!cb) return;
    const std::vector<int> columns = SelectedColumns();
    ForEachSelectedWorldTM(*this, columns, componentObjects, componentControls, t, node,
                           [cb](const Matrix3& tm, int id) { cb->TM(tm, id); });
}
