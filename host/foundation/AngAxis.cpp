/*
 * Reads the rotation from a unit quaternion, whose vector part has length sin(angle/2) and whose w
 * is cos(angle/2).
 */
#include "host/foundation/AngAxis.h"

#include "host/foundation/Quat.h"

#include <algorithm>
#include <cmath>

AngAxis::AngAxis(const Quat& quat) {
    Quat q = quat.Normalized();
    if (q.w < 0.0f) q = Quat(-q.x, -q.y, -q.z, -q.w);  // the same rotation, the shorter way
    const float s = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z);
    if (s < 1e-7f) return;  // no rotation
    axis = Point3(q.x / s, q.y / s, q.z / s);
    // A quarter turn about z has s and w near 0.7071, so atan2 gives 0.7854 and the angle is
    // 1.5708.
    angle = 2.0f * std::atan2(s, std::min(q.w, 1.0f));
}
