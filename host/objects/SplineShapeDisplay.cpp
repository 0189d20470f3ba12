/*
 * Draws, hit-tests and bounds a spline shape in a viewport, all from the stepped lines that
 * Lines() builds afresh on each call, so what is seen, hit and measured comes from the same
 * geometry.
 */
#include "host/objects/SplineShape.h"

#include "host/foundation/Box3.h"
#include "host/geometry/PolyShape.h"
#include "host/graphics/DisplayFlags.h"
#include "host/viewport/NodeView.h"
#include "host/viewport/ViewExp.h"
#include "host/viewport/WireDrawing.h"

int SplineShape::HitTest(TimeValue t, INode* inode, int type, int crossing, int, IPoint2* p, ViewExp* vpt) {
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    const PolyShape lines = Lines();
    const bool boxMode = (gw->getRndLimits() & GW_BOX_MODE) != 0;
    // The lambda holds gw and lines by reference, so it may only run while this call lasts.
    return HitTestWire(gw, NodeObjectTM(inode, t), type, crossing, p,
                       [&] { return boxMode ? HitBoxWire(gw, lines.BoundingBox()) : HitPolyShapeWire(gw, lines); });
}

int SplineShape::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    // Without DISP_COLOR_CHOSEN the node's wire colour replaces the window's line colour; with it,
    // the caller's colour stays.
    if (!(flags & DISP_COLOR_CHOSEN)) gw->setColor(LINE_COLOR, NodeWireColor(inode));
    gw->setTransform(NodeObjectTM(inode, t));
    const PolyShape lines = Lines();
    if (gw->getRndLimits() & GW_BOX_MODE) {
        DrawBoxWire(gw, lines.BoundingBox());
    } else {
        DrawPolyShapeWire(gw, lines);
    }
    return 0;
}

void SplineShape::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box = Lines().BoundingBox(); }

void SplineShape::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL) { box = Lines().BoundingBox(tm); }
