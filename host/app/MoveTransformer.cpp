/*
 * Turns a mouse drag into a move of the object's selection. Both pixels become view rays, the rays
 * are met with one plane through the axis system's origin, and the difference of the two points,
 * cut down to the permitted axes, goes to the object's Move.
 */
#include "host/app/MoveTransformer.h"

#include "host/app/TransformSettings.h"
#include "host/foundation/Ray.h"
#include "host/viewport/ViewExp.h"

#include <cmath>

namespace {
bool PlaneHit(const Ray& ray, const Point3& origin, const Point3& normal, Point3& hit) {
    const float along = DotProd(ray.dir, normal);
    // A ray almost parallel to the plane would divide by nearly zero; hit then stays unset and
    // Apply moves nothing for that mouse position.
    if (std::fabs(along) < 1e-6f) return false;
    hit = ray.p + ray.dir * (DotProd(origin - ray.p, normal) / along);
    return true;
}
}  // namespace

void MoveTransformer::Apply(BaseObject* obj, TimeValue t, ViewExp& vpt, Matrix3& partm, Matrix3& axis, BOOL localOrigin,
                            IPoint2 from, IPoint2 to) {
    if (!moves_ || !obj) return;
    GraphicsWindow* gw = vpt.getGW();
    const Ray a = gw->pixelRay(static_cast<float>(from.x), static_cast<float>(from.y));
    const Ray b = gw->pixelRay(static_cast<float>(to.x), static_cast<float>(to.y));
    const Point3 x = axis.GetRow(0), y = axis.GetRow(1), z = axis.GetRow(2);
    // The plane of the constraint: for one axis, of the other two the one
    // that faces the camera most is its normal.
    const auto facing = [&](const Point3& p, const Point3& q) {
        // A plane seen nearly edge-on would turn a small mouse motion into a huge offset; on a tie
        // p wins.
        return std::fabs(DotProd(a.dir, p)) >= std::fabs(DotProd(a.dir, q)) ? p : q;
    };
    Point3 normal = z;
    bool keep[3] = {true, true, false};
    switch (AxisConstraint(0)) {
        case AXIS_X:
            normal = facing(y, z);
            keep[1] = false;
            break;
        case AXIS_Y:
            normal = facing(x, z);
            keep[0] = false;
            break;
        case AXIS_Z:
            normal = facing(x, y);
            keep[0] = keep[1] = false;
            keep[2] = true;
            break;
        default:  // the XY plane
            break;
    }
    Point3 start, now;
    if (!PlaneHit(a, axis.GetTrans(), normal, start) || !PlaneHit(b, axis.GetTrans(), normal, now)) return;
    const Point3 world = now - start;
    // With AXIS_X and x = (1, 0, 0), a world offset of (3, 0, 4) becomes (3, 0, 0).
    Point3 offset(keep[0] ? DotProd(world, x) : 0.0f, keep[1] ? DotProd(world, y) : 0.0f,
                  keep[2] ? DotProd(world, z) : 0.0f);
    obj->Move(t, partm, axis, offset, localOrigin);
}
