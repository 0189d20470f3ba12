/*
 * Each constructor records one kind of request, and Apply carries it out in world space, then
 * returns through the parent's inverse to a parent-relative value.
 */
#include "host/scene/SetXFormPacket.h"

SetXFormPacket::SetXFormPacket(const Matrix3& parent, const Matrix3& value)
    : command(XFORM_SET), tmParent(parent), tmValue(value) {}

SetXFormPacket::SetXFormPacket(const Point3& offset, const Matrix3& parent, const Matrix3& axis)
    : command(XFORM_MOVE), tmParent(parent), tmAxis(axis), p(offset) {}

SetXFormPacket::SetXFormPacket(const Quat& rotation, bool local, const Matrix3& parent, const Matrix3& axis)
    : command(XFORM_ROTATE), tmParent(parent), tmAxis(axis), q(rotation), aa(rotation), localOrigin(local) {}

SetXFormPacket::SetXFormPacket(const AngAxis& rotation, bool local, const Matrix3& parent, const Matrix3& axis)
    : command(XFORM_ROTATE), tmParent(parent), tmAxis(axis), q(rotation), aa(rotation), localOrigin(local) {}

SetXFormPacket::SetXFormPacket(const Point3& factors, bool local, const Matrix3& parent, const Matrix3& axis)
    : command(XFORM_SCALE), tmParent(parent), tmAxis(axis), p(factors), localOrigin(local) {}

Matrix3 SetXFormPacket::Apply(const Matrix3& value) const {
    const Matrix3 toParent = Inverse(tmParent);
    if (command == XFORM_SET) return tmValue * toParent;
    const Matrix3 world = value * tmParent;
    if (command == XFORM_MOVE) {
        Matrix3 moved = world;
        // The offset is turned as a direction, so the axis system's position adds nothing to it.
        moved.Translate(tmAxis.VectorTransform(p));
        return moved * toParent;
    }
    // Rotation and scale act about the axis system's origin, or about the
    // controller's own origin with its axes kept from tmAxis.
    Matrix3 axis = tmAxis;
    // With the pivot at its own world position, the controller turns or scales in place.
    if (localOrigin) axis.SetTrans(world.GetTrans());
    const Matrix3 change = command == XFORM_ROTATE ? q.ToMatrix() : ScaleMatrix(p);
    // Products apply left to right: into the axis system, change, back out, into the parent.
    // Scaling by 2 about x = 10 takes world x = 13 to 3, 6, then 16.
    return world * Inverse(axis) * change * axis * toParent;
}
