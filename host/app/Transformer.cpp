/*
 * Looks the constraint up anew at each call, so a changed setting counts from the next call;
 * without settings it falls back to AXIS_XY.
 */
#include "host/app/Transformer.h"

#include "host/app/IObjParam.h"

Transformer::~Transformer() = default;

int Transformer::AxisConstraint(int kind) const {
    auto* settings = ip_ ? static_cast<TransformSettings*>(ip_->GetInterface(I_TRANSFORM_SETTINGS)) : nullptr;
    return settings ? settings->GetAxisConstraint(ip_->GetSubObjectLevel() > 0, kind) : AXIS_XY;
}
