#include "host/app/NodeHitTest.h"

#include "host/graphics/GraphicsWindow.h"
#include "host/graphics/HitRegion.h"
#include "host/objects/Object.h"
#include "host/scene/INode.h"
#include "host/scene/NodeBoxIndex.h"
#include "host/scene/Scene.h"
#include "host/viewport/ViewExp.h"

#include <algorithm>
#include <vector>

using tavlo::NodeBoxIndex;

namespace {
// Objects hit-test with a pick box of this half side.
constexpr DWORD kPickBox = 4;
}  // namespace

namespace {

// How far (in pixels) outside a node's projected box a click may still hit
// it: objects hit within their boxes and the pick box; one more pixel
// covers rounding.
constexpr float kCullMargin = static_cast<float>(kPickBox) + 1.0f;

// Makes the scene's index of its nodes' world boxes right for t and vpt.
void KeepIndex(ViewExp& vpt, Scene& scene, TimeValue t) {
    NodeBoxIndex& index = scene.PickIndex();
    NodeBoxIndex::Key key{ReferenceTarget::AnnouncedChanges(), scene.Version(), t, &vpt};
    if (index.Holds(key)) return;
    std::vector<NodeBoxIndex::Entry> entries;
    entries.reserve(static_cast<std::size_t>(scene.NodeCount()));
    for (int i = 0; i < scene.NodeCount(); ++i) {
        INode* node = scene.GetNode(i);
        Object* object = node ? node->GetObjectRef() : nullptr;
        Object* shown = object ? object->Eval(t).obj : nullptr;
        // A node that shows nothing is never hit.
        if (!shown) continue;
        Box3 box;
        shown->GetWorldBoundBox(t, node, &vpt, box);
        entries.push_back(NodeBoxIndex::Entry{i, box});
    }
    // Evaluating may itself announce changes: the index is of what the
    // nodes are now.
    key.changes = ReferenceTarget::AnnouncedChanges();
    index.Build(std::move(entries), key);
}

// Whether a world box may show within margin pixels of p: the pixels of its
// corners bound its picture when all lie in front of the camera.
bool MayShowNear(GraphicsWindow& gw, const Box3& box, IPoint2 p) {
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int i = 0; i < 8; ++i) {
        Point3 pixel;
        if (!gw.transPoint(box[i], pixel)) return true;
        x0 = std::min(x0, pixel.x);
        y0 = std::min(y0, pixel.y);
        x1 = std::max(x1, pixel.x);
        y1 = std::max(y1, pixel.y);
    }
    const auto fx = static_cast<float>(p.x), fy = static_cast<float>(p.y);
    return x0 - kCullMargin <= fx && fx <= x1 + kCullMargin && y0 - kCullMargin <= fy && fy <= y1 + kCullMargin;
}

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
    // Only the nodes whose boxes come near the click are asked, in scene order.
    KeepIndex(vpt, scene, t);
    std::vector<int> candidates;
    const Matrix3 saved = gw->getTransform();
    gw->setTransform(Matrix3());
    scene.PickIndex().Query([&](const Box3& box) { return MayShowNear(*gw, box, p); }, candidates);
    gw->setTransform(saved);
    for (const int i : candidates) {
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
