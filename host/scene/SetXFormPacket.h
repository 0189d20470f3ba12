// SetXFormPacket: the request a transform controller's SetValue takes. It
// says how the controller's value (its transform relative to its parent)
// changes: set outright, or moved, rotated or scaled about an axis system
// given in world space. The controller's parent is tmParent, so the value
// in world space is value * tmParent.
#pragma once

#include "host/foundation/AngAxis.h"
#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Quat.h"

enum SetXFormCommand { XFORM_MOVE = 0, XFORM_ROTATE = 1, XFORM_SCALE = 2, XFORM_SET = 3 };

class HOST_API SetXFormPacket {
public:
    // Set: the value becomes tmValue (a world transform) seen from tmParent.
    SetXFormPacket(const Matrix3& parent, const Matrix3& value);
    // Move by offset, given in the axes of axis.
    SetXFormPacket(const Point3& offset, const Matrix3& parent, const Matrix3& axis);
    // Rotate by q about axis's origin, or about the controller's own origin
    // with localOrigin.
    SetXFormPacket(const Quat& q, bool localOrigin, const Matrix3& parent, const Matrix3& axis);
    // The same rotation given as an angle about an axis; q is made from it.
    SetXFormPacket(const AngAxis& aa, bool localOrigin, const Matrix3& parent, const Matrix3& axis);
    // Scale by factors along axis's axes, about its origin or the controller's own.
    SetXFormPacket(const Point3& factors, bool localOrigin, const Matrix3& parent, const Matrix3& axis);

    // The value after the request, given the value before it.
    Matrix3 Apply(const Matrix3& value) const;

    SetXFormCommand command;
    Matrix3 tmParent;
    Matrix3 tmAxis;
    Matrix3 tmValue;  // set
    Point3 p;         // move offset or scale factors
    Quat q;           // rotate
    AngAxis aa;       // rotate, the same rotation as q
    bool localOrigin = false;
};
