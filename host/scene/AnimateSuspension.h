// AnimateSuspension: keeps the animate switch's state for its lifetime
// (SuspendAnimate ... ResumeAnimate), so that the switch comes back however
// the scope is left.
#pragma once

#include "host/scene/Control.h"

class AnimateSuspension {
public:
    AnimateSuspension() { SuspendAnimate(); }
    AnimateSuspension(const AnimateSuspension&) = delete;
    AnimateSuspension& operator=(const AnimateSuspension&) = delete;
    ~AnimateSuspension() { ResumeAnimate(); }
};
