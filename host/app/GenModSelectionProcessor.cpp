/*
 * Links mouse selection to the edited object: a hit test fills the viewport's hit list, ClosestHit
 * reads that list, and the record found can go to Select. Without an object or a viewport the
 * steps do nothing.
 */
#include "host/app/GenModSelectionProcessor.h"

#include "host/app/IObjParam.h"
#include "host/graphics/HitRegion.h"
#include "host/viewport/ViewExp.h"

int GenModSelectionProcessor::HitTest(HWND hWnd, IPoint2 m, int flags) {
    ViewExp* vpt = ip_ ? ip_->GetViewExp(hWnd) : nullptr;
    if (!vpt || !obj_) return 0;
    // Records of an earlier test would otherwise compete in ClosestHit.
    vpt->ClearSubObjHitList();
    ModContextList contexts;
    INodeTab nodes;
    ip_->GetModContexts(contexts, nodes);
    const TimeValue t = ip_->GetTime();
    int hits = 0;
    for (int i = 0; i < nodes.Count(); ++i) {
        // Cleared for each node so that one node's hit is not taken for the next one's.
        vpt->getGW()->clearHitCode();
        hits += obj_->HitTest(t, nodes[i], POINT_RGN, 1, flags, &m, vpt, contexts[i]);
    }
    return hits;
}

HitRecord* GenModSelectionProcessor::ClosestHit(HWND hWnd) {
    ViewExp* vpt = ip_ ? ip_->GetViewExp(hWnd) : nullptr;
    return vpt ? vpt->GetClosestHit() : nullptr;
}

void GenModSelectionProcessor::Select(HitRecord* hit, BOOL selected) {
    if (obj_ && hit) obj_->SelectSubComponent(hit, selected, 0, 0);
}

void GenModSelectionProcessor::ClearSelection() {
    // Without an interface to ask, level 1 is assumed.
    if (obj_) obj_->ClearSelection(ip_ ? ip_->GetSubObjectLevel() : 1);
}
