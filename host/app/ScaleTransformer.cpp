/*
 * Turns the vertical part of a drag into three scale factors, chosen by the class of the current
 * command mode, and hands them to the object's Scale.
 */
#include "host/app/ScaleTransformer.h"

#include "host/app/IObjParam.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPerPixel = 0.01f;
constexpr float kSmallest = 0.01f;
}  // namespace

// 50 pixels down give 0.5; 200 down would give -1 and are held at 0.01, which also keeps the power
// in Factors finite.
float ScaleTransformer::Factor(int dy) { return std::max(kSmallest, 1.0f - static_cast<float>(dy) * kPerPixel); }

Point3 ScaleTransformer::Factors(float f, int commandClass, int constraint) {
    if (commandClass == USCALE_COMMAND) return Point3(f, f, f);
    bool on[3] = {false, false, false};
    switch (constraint) {
        case AXIS_X:
            on[0] = true;
            break;
        case AXIS_Y:
            on[1] = true;
            break;
        case AXIS_Z:
            on[2] = true;
            break;
        default:
            on[0] = on[1] = true;
            break;
    }
    const int count = static_cast<int>(on[0]) + static_cast<int>(on[1]) + static_cast<int>(on[2]);
    // count is 1 or 2 here, so the divisor is never zero. Squashing X by 4 gives the others
    // 4^(-1/2) = 0.5, and 4 * 0.5 * 0.5 = 1.
    const float other = commandClass == SQUASH_COMMAND ? std::pow(f, -static_cast<float>(count) / (3 - count)) : 1.0f;
    return Point3(on[0] ? f : other, on[1] ? f : other, on[2] ? f : other);
}

void ScaleTransformer::Apply(BaseObject* obj, TimeValue t, ViewExp&, Matrix3& partm, Matrix3& axis, BOOL localOrigin,
                             IPoint2 from, IPoint2 to) {
    if (!obj) return;
    CommandMode* tool = ip_ ? ip_->GetCommandMode() : nullptr;
    // With no current tool the constrained axes alone scale.
    const int commandClass = tool ? tool->Class() : SCALE_COMMAND;
    const int kind = commandClass == SQUASH_COMMAND ? 3 : 2;
    Point3 factors = Factors(Factor(to.y - from.y), commandClass, AxisConstraint(kind));
    obj->Scale(t, partm, axis, factors, localOrigin);
}
