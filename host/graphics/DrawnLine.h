// One line a graphics window drew: its ends in world space and in viewport
// pixels (x to the right, y down, z the depth in front of the camera), its
// colour, and the primitive it belongs to (one polyline, or one batch of
// segments, numbered from 0 in drawing order).
#pragma once

#include "host/foundation/Point3.h"

struct DrawnLine {
    Point3 worldA, worldB;
    Point3 pixelA, pixelB;
    Point3 color;
    int primitive = 0;
};
