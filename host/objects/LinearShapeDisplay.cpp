#include "host/objects/LinearShape.h"

#include "host/foundation/Box3.h"
#include "host/graphics/DisplayFlags.h"
#include "host/viewport/NodeView.h"
#include "host/viewport/ViewExp.h"
#include "host/viewport/WireDrawing.h"

int LinearShape::HitTest(TimeValue t, INode* inode, int type, int crossing, int, IPoint2* p, ViewExp* vpt) {
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    const bool boxMode = (gw->getRndLimits() & GW_BOX_MODE) != 0;
    return HitTestWire(gw, NodeObjectTM(inode, t), type, crossing, p,
                       [&] { return boxMode ? HitBoxWire(gw, shape.BoundingBox()) : HitPolyShapeWire(gw, shape); });
}

int LinearShape::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    if (!inode || !vpt) return 0;
    GraphicsWindow* gw = vpt->getGW();
    if (!(flags & DISP_COLOR_CHOSEN)) gw->setColor(LINE_COLOR, NodeWireColor(inode));
    gw->setTransform(NodeObjectTM(inode, t));
    if (gw->getRndLimits() & GW_BOX_MODE) {
        DrawBoxWire(gw, shape.BoundingBox());
    } else {
        DrawPolyShapeWire(gw, shape);
    }
    return 0;
}

void LinearShape::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box = shape.BoundingBox(); }

void LinearShape::GetDeformBBox(TimeValue, Box3& box, Matrix3* tm, BOOL) { box = shape.BoundingBox(tm); }
