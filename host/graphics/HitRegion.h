// A hit region: the part of a viewport, in pixels, that a hit test asks
// about. A point region with its pick box, a rectangle, a circle or a fence
// (a closed polygon). Region selections are window selections (a line counts
// only when it lies wholly inside) or crossing selections (a line counts when
// any part of it lies inside); a point region always works by touch.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"

#include <vector>

constexpr int NO_RGN = 0;  // a region that nothing lies in (bad input)
constexpr int POINT_RGN = 1;
constexpr int RECT_RGN = 2;
constexpr int CIRCLE_RGN = 3;
constexpr int FENCE_RGN = 4;

// The most points a fence may have.
constexpr int MAX_FENCE_POINTS = 1024;

class HOST_API HitRegion {
public:
    int type = NO_RGN;
    int crossing = 1;          // nonzero: crossing; 0: window
    int epsilon = 0;           // pick box of a point region: half its side, in pixels
    IPoint2 pt;                // point region: the point; circle: the centre
    IPoint2 corner0, corner1;  // rectangle, corner0 the lower coordinates
    int radius = 0;            // circle
    std::vector<IPoint2> fence;

    bool IsPoint() const { return type == POINT_RGN; }
    bool IsCrossing() const { return crossing != 0; }

    // Whether the pixel (x, y) lies in the region (point regions: in the pick box).
    bool Contains(float x, float y) const;
    // Whether the line from a to b (pixels) counts as hit by this region:
    // for a point region when it passes within the pick box, for a crossing
    // selection when some part of it lies inside, for a window selection when
    // all of it does. For a point region dist gets the line's distance from
    // the point when it is hit, and something above the pick box when not;
    // 0 for the other regions.
    bool HitsLine(float ax, float ay, float bx, float by, float& dist) const;
};

// Fills hr from a hit test's arguments: the region type, crossing, the pick
// box epsi and the points p (point: p[0]; rectangle: two corners p[0], p[1];
// circle: centre p[0] and a point p[1] on the rim; fence: the polygon's
// points, ended by a point with a negative x, at most MAX_FENCE_POINTS of
// them). A null p, an unknown type, or a fence of fewer than 3 points or
// without its end within MAX_FENCE_POINTS make a region that nothing lies in.
HOST_API void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsi, const IPoint2* p);
