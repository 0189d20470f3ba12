/*
 * Shows, hits, snaps to and bounds a triangle mesh in a viewport, by two display routes. Display
 * and HitTest work directly on the graphics window under the node's transform. The other route
 * needs PrepareDisplay first, since UpdatePerNodeItems only passes on the handle stored there.
 */
#include "host/objects/TriObject.h"

#include "host/graphics/DisplayFlags.h"
#include "host/graphics/IRenderItemContainer.h"
#include "host/graphics/LineRenderItem.h"
#include "host/viewport/NodeView.h"
#include "host/viewport/SnapInfo.h"
#include "host/viewport/ViewExp.h"
#include "host/viewport/WireDrawing.h"

#include <cmath>
#include <memory>

using namespace TavloSDK::Graphics;

bool TriObject::PrepareDisplay(const UpdateDisplayContext&) {
    // Each call builds a new item from the mesh as it is now and replaces the stored handle.
    renderItem_ = RenderItemHandle(std::make_shared<LineRenderItem>(MeshWireSegments(mesh)));
    return true;
}

bool TriObject::UpdatePerNodeItems(const UpdateDisplayContext&, UpdateNodeContext&,
                                   IRenderItemContainer& targetRenderItemContainer) {
    targetRenderItemContainer.AddRenderItem(renderItem_);
    return true;
}

int TriObject::HitTest(TimeValue t, INode* inode, int type, int crossing, int, IPoint2* p, ViewExp* vpt) {
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    const bool boxMode = (gw->getRndLimits() & GW_BOX_MODE) != 0;
    return HitTestWire(gw, NodeObjectTM(inode, t), type, crossing, p,
                       [&] { return boxMode ? HitBoxWire(gw, mesh.getBoundingBox()) : HitMeshWire(gw, mesh); });
}

void TriObject::Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt) {
    if (!inode || !snap || !p || !vpt) return;
    GraphicsWindow* gw = vpt->getGW();
    const Matrix3 tm = NodeObjectTM(inode, t);
    const Matrix3 before = gw->getTransform();
    // The vertices are already taken to world space by tm, so the window must add no transform of
    // its own. With the node moved 10 along x, a vertex at x = 1 is at 11; leaving the node's
    // transform set would give 21.
    gw->setTransform(Matrix3());
    for (int v = 0; v < mesh.getNumVerts(); ++v) {
        const Point3 world = mesh.getVert(v) * tm;
        Point3 pixel;
        if (!gw->transPoint(world, pixel)) continue;
        // The distance is in pixels while the point offered is in world space: a vertex drawn at
        // (13, 24) with the cursor at (10, 20) is offered at distance 5.
        snap->Offer(world, std::hypot(pixel.x - static_cast<float>(p->x), pixel.y - static_cast<float>(p->y)));
    }
    // Puts back the transform the caller had set.
    gw->setTransform(before);
}

int TriObject::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    if (!(flags & DISP_COLOR_CHOSEN)) gw->setColor(LINE_COLOR, NodeWireColor(inode));
    gw->setTransform(NodeObjectTM(inode, t));
    if (gw->getRndLimits() & GW_BOX_MODE) {
        DrawBoxWire(gw, mesh.getBoundingBox());
    } else {
        DrawMeshWire(gw, mesh);
    }
    return 0;
}

void TriObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box = mesh.getBoundingBox(); }

void TriObject::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL) { box = mesh.getBoundingBox(tm); }

BaseInterface* TriObject::GetInterfaceByID(Interface_ID id) {
    // IObjectDisplay is the second base class, so the cast selects that part of the object, whose
    // address can differ from this.
    if (id == IOBJECT_DISPLAY_INTERFACE_ID) return static_cast<IObjectDisplay*>(this);
    return GeomObject::GetInterfaceByID(id);
}
