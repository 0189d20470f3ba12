// NodeHitTest: which of the scene's nodes a click at one pixel of a viewport
// hits. Each node's object is evaluated and hit-tested where the node places
// it, as the viewport shows it. The hits go into the viewport's hit list,
// closest first, so that GetClosestHit() names the node picked.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"

#include <functional>

class INode;
class Scene;
class ViewExp;

class HOST_API NodeHitTest {
public:
    // Clears vpt's hit list and logs every node of scene whose display is hit
    // at p and that accept (when given) takes, nearest first; nodes at the
    // same distance keep the scene's order. Answers the number of hits.
    static int HitNodes(ViewExp& vpt, Scene& scene, TimeValue t, IPoint2 p,
                        const std::function<bool(INode*)>& accept = nullptr);
};
