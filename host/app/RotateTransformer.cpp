/*
 * Turns the vertical part of a drag into a quaternion about one axis and hands it to the object's
 * Rotate; horizontal motion has no effect.
 */
#include "host/app/RotateTransformer.h"

#include "host/app/TransformSettings.h"
#include "host/foundation/AngAxis.h"
#include "host/foundation/Quat.h"

#include <cmath>

namespace {
constexpr float kDegree = 3.14159265358979f / 180.0f;
constexpr float kDegreesPerPixel = 0.5f;
constexpr float kSnapDegrees = 5.0f;
}  // namespace

float RotateTransformer::Angle(int dy) const {
    float degrees = -static_cast<float>(dy) * kDegreesPerPixel;
    // Rounds to the nearest step: a dy of -13 gives 6.5 degrees, 6.5 / 5 rounds to 1, so the angle
    // is 5 degrees.
    if (angleSnap_) degrees = std::round(degrees / kSnapDegrees) * kSnapDegrees;
    return degrees * kDegree;
}

void RotateTransformer::Apply(BaseObject* obj, TimeValue t, ViewExp&, Matrix3& partm, Matrix3& axis, BOOL localOrigin,
                              IPoint2 from, IPoint2 to) {
    if (!obj) return;
    // The rotation is given in the axis system's own axes.
    Point3 about(0, 0, 1);
    switch (AxisConstraint(1)) {
        case AXIS_X:
            about = Point3(1, 0, 0);
            break;
        case AXIS_Y:
            about = Point3(0, 1, 0);
            break;
        // AXIS_Z and the plane constraints keep the Z axis set above.
        default:
            break;
    }
    Quat q(AngAxis(about, Angle(to.y - from.y)));
    obj->Rotate(t, partm, axis, q, localOrigin);
}
