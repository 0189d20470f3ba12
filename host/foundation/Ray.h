// A ray: the points p + t * dir for t >= 0. Distances along a ray are in
// units of dir, so they are true distances when dir has unit length.
#pragma once

#include "host/foundation/Point3.h"

class Ray {
public:
    Point3 p;
    Point3 dir;
};
