// A rotation as an angle in radians about a unit axis, the form users and
// controllers read a rotation in.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"

class Quat;

class HOST_API AngAxis {
public:
    Point3 axis = Point3(0, 0, 1);
    float angle = 0.0f;

    AngAxis() = default;
    AngAxis(const Point3& ax, float ang) : axis(Normalize(ax)), angle(ang) {}
    // The angle in [0, pi] and its axis; no rotation gives angle 0 about z.
    explicit AngAxis(const Quat& q);
};
