#include "ui/PickMember.h"

#include "host/app/IObjParam.h"
#include "host/foundation/Interval.h"
#include "host/objects/Object.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/scene/INode.h"
#include "host/viewport/HitRecord.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

#include <new>

PickMember pickMember;

namespace {

bool GeometryOrShape(Object* object) {
    if (!object) return false;
    const SClass_ID sc = object->SuperClassID();
    return sc == GEOMOBJECT_CLASS_ID || sc == SHAPE_CLASS_ID;
}

Object* EvaluatedObject(INode* node, TimeValue t) {
    Object* object = node ? node->GetObjectRef() : nullptr;
    return object ? object->Eval(t).obj : nullptr;
}

// The host flags every maker that the test message reaches from the
// composite; a flagged node already depends on it.
bool DependsOnComposite(INode* node, SimpleComposite* composite) {
    // With no composite to attach to, a node counts as dependent and is refused.
    if (!composite) return true;
    // The flag may be left over from an earlier test, so it is cleared first; otherwise a node
    // that no longer depends on the composite would stay refused.
    node->ClearAFlag(A_DEPENDENCY_TEST);
    composite->NotifyDependents(FOREVER, 0, REFMSG_TEST_DEPENDENCY, NOTIFY_ALL, 1, nullptr);
    return node->TestAFlag(A_DEPENDENCY_TEST);
}

// Filter receives no interface, so the time comes from the open editor or, without one, from the
// core interface.
TimeValue Now(IObjParam* ip) { return (ip ? static_cast<Interface*>(ip) : GetCOREInterface())->GetTime(); }

void ShowAttachPressed(bool pressed) {
    if (!SimpleComposite::hParams2) return;
    ICustButton* attach = GetICustButton(GetDlgItem(SimpleComposite::hParams2, IDC_ATTACH));
    if (!attach) return;
    attach->SetCheck(pressed);
    ReleaseICustButton(attach);
}

}  // namespace

BOOL PickMember::HitTest(IObjParam* ip, HWND hWnd, ViewExp*, IPoint2 m, int) {
    if (!ip) return 0;
    INode* node = ip->PickNode(hWnd, m, GetFilter());
    if (!node) return 0;
    if (!GeometryOrShape(EvaluatedObject(node, ip->GetTime()))) return 0;
    return DependsOnComposite(node, attachTo) ? 0 : 1;
}

BOOL PickMember::Filter(INode* node) {
    if (!node) return 0;
    Object* object = EvaluatedObject(node, Now(SimpleComposite::ip));
    if (!object) return 0;
    if (object->IsWorldSpaceObject() || object->IsParticleSystem()) return 0;
    if (!GeometryOrShape(object)) return 0;
    if (!object->CanConvertToType(triObjectClassID) && !object->CanConvertToType(splineShapeClassID)) return 0;
    return DependsOnComposite(node, attachTo) ? 0 : 1;
}

BOOL PickMember::Pick(IObjParam* ip, ViewExp* vpt) {
    HitRecord* hit = vpt ? vpt->GetClosestHit() : nullptr;
    if (!ip || !hit || !hit->nodeRef || !attachTo) return 0;
    ModContextList contexts;
    INodeTab nodes;
    ip->GetModContexts(contexts, nodes);
    const TimeValue t = ip->GetTime();
    Matrix3 tm = nodes.Count() > 0 ? nodes[0]->GetObjectTM(t) : Matrix3();
    attachTo->AttachObject(t, hit->nodeRef, tm, true);
    try {
        attachTo->SetupUI2();
    } catch (const std::bad_alloc&) {
        // The attach is done; the list, empty now, shows it at its next refill.
    }
    return 1;
}

BOOL PickMember::RightClick(IObjParam*, ViewExp*) { return 1; }

void PickMember::EnterMode(IObjParam*) { ShowAttachPressed(true); }
void PickMember::ExitMode(IObjParam*) { ShowAttachPressed(false); }

PickNodeCallback* PickMember::GetFilter() { return this; }
