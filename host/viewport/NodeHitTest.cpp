#include "host/viewport/NodeHitTest.h"

#include "host/graphics/HitRegion.h"
#include "host/objects/Object.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/viewport/ViewExp.h"

#include <algorithm>
#include <vector>

namespace {
// Objects hit-test with a pick box of this half side.
constexpr DWORD kPickBox = 4;
}  // namespace

int NodeHitTest::HitNodes(ViewExp& vpt, Scene& scene, TimeValue t, IPoint2 p,
                          const std::function<bool(INode*)>& accept) {
    vpt.ClearSubObjHitList();
    struct Hit {
        INode* node;
        DWORD distance;
    };
    std::vector<Hit> hits;
    GraphicsWindow* gw = vpt.getGW();
    for (int i = 0; i < scene.NodeCount(); ++i) {
        INode* node = scene.GetNode(i);
        Object* object = node ? node->GetObjectRef() : nullptr;
        if (!object) continue;
        Object* shown = object->Eval(t).obj;
        if (!shown) continue;
        gw->clearHitCode();
        if (!shown->HitTest(t, node, POINT_RGN, 1, 0, &p, &vpt)) continue;
        if (accept && !accept(node)) continue;
        // An object made of parts tests each part afresh and may leave no
        // distance behind: it counts as hit at the edge of the pick box.
        hits.push_back(Hit{node, std::min(gw->getHitDistance(), kPickBox)});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.distance < b.distance; });
    for (const Hit& hit : hits) vpt.LogHit(hit.node, nullptr, hit.distance, 0);
    return static_cast<int>(hits.size());
}
