// SnapInfo: one snap request while the user drags in a viewport. Objects
// asked to Snap offer points of theirs near the cursor; a point within
// strength pixels that is nearer than the best so far becomes the snap
// point, so asking several objects in turn keeps the nearest of all.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"

class HOST_API SnapInfo {
public:
    explicit SnapInfo(int strengthPixels = 8) : strength(strengthPixels) {}

    // Takes world point p at pixel distance dist when it is the nearest yet
    // within the strength; answers whether it was taken.
    bool Offer(const Point3& p, float dist);

    int strength;
    bool found = false;
    float bestDist = 0.0f;  // pixels, meaningful once found
    Point3 bestWP;          // the snap point in world space
};
