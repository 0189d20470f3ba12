/*
 * Decides whether a pixel-space line hits a point, rectangle, circle or fence region, and builds
 * such regions from raw points. HitsLine measures distance for a point region; for the others it
 * first asks Contains about both ends, then tests the border where the ends alone do not settle
 * the answer. MakeHitRegion puts rectangle corners in order, which Contains and HitsLine rely on.
 */
#include "host/graphics/HitRegion.h"

#include <algorithm>
#include <cmath>

namespace {
struct P2 {
    float x, y;
};

P2 ToP2(const IPoint2& p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

// Twice the signed area of the triangle o, a, b: the sign tells on which side of the line oa the
// point b lies, and 0 means all three are in line.
float Cross(P2 o, P2 a, P2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

float DistanceToSegment(P2 p, P2 a, P2 b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // Clamping t keeps the nearest point on the segment, and a zero-length segment uses its start.
    // For p (5, 3) and a segment from (0, 0) to (4, 0), t is 1.25, clamped to 1, and the distance
    // is sqrt(1 + 9), about 3.16.
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// Tests only the bounding box, so callers must first know that p is in line with a and b.
bool OnSegment(P2 a, P2 b, P2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

// Closed segments ab and cd share a point.
bool SegmentsMeet(P2 a, P2 b, P2 c, P2 d) {
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // A zero means an end lies on the other segment's line; this catches touching ends and
    // overlapping collinear segments.
    return (d1 == 0 && OnSegment(c, d, a)) || (d2 == 0 && OnSegment(c, d, b)) || (d3 == 0 && OnSegment(a, b, c)) ||
           (d4 == 0 && OnSegment(a, b, d));
}

// Segments ab and cd cross each other at a point inside both.
bool SegmentsCross(P2 a, P2 b, P2 c, P2 d) {
    // Strict signs leave out mere contact, so a line that touches the fence from inside has not
    // left it.
    const float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

bool InPolygon(const std::vector<IPoint2>& poly, P2 p) {
    bool inside = false;
    const std::size_t n = poly.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const P2 a = ToP2(poly[i]), b = ToP2(poly[j]);
        if (Cross(a, b, p) == 0 && OnSegment(a, b, p)) return true;  // on the border counts as inside
        // Each edge crossed to the right of p flips the answer. Comparing both ends with the same
        // > counts a shared vertex once and skips level edges, whose b.y - a.y would divide by
        // zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}
}  // namespace

bool HitRegion::Contains(float x, float y) const {
    switch (type) {
        case POINT_RGN:
            return std::fabs(x - static_cast<float>(pt.x)) <= static_cast<float>(epsilon) &&
                   std::fabs(y - static_cast<float>(pt.y)) <= static_cast<float>(epsilon);
        case RECT_RGN:
            return x >= static_cast<float>(corner0.x) && x <= static_cast<float>(corner1.x) &&
                   y >= static_cast<float>(corner0.y) && y <= static_cast<float>(corner1.y);
        case CIRCLE_RGN:
            return std::hypot(x - static_cast<float>(pt.x), y - static_cast<float>(pt.y)) <= static_cast<float>(radius);
        case FENCE_RGN:
            return InPolygon(fence, {x, y});
        default:
            return false;
    }
}

bool HitRegion::HitsLine(float ax, float ay, float bx, float by, float& dist) const {
    dist = 0.0f;
    const P2 a{ax, ay}, b{bx, by};
    if (type == POINT_RGN) {
        // Most lines of a scene lie far from the point: their bounds tell.
        const float e = static_cast<float>(epsilon), px = static_cast<float>(pt.x), py = static_cast<float>(pt.y);
        if (std::min(ax, bx) - px > e || px - std::max(ax, bx) > e || std::min(ay, by) - py > e ||
            py - std::max(ay, by) > e) {
            // The widest gap along one axis is never more than the true distance, so a gap above
            // epsilon already proves a miss. For pt (100, 100), epsilon 4 and a line from (110,
            // 90) to (120, 130), the gap is 10.
            dist =
                std::max({std::min(ax, bx) - px, px - std::max(ax, bx), std::min(ay, by) - py, py - std::max(ay, by)});
            return false;
        }
        dist = DistanceToSegment(ToP2(pt), a, b);
        return dist <= e;
    }
    if (type == NO_RGN) return false;
    const bool inA = Contains(ax, ay), inB = Contains(bx, by);
    if (!IsCrossing()) {
        if (!inA || !inB) return false;
        // Rectangles and circles are convex; a fence may not be, so the line
        // must not leave it between its ends.
        if (type != FENCE_RGN) return true;
        for (std::size_t i = 0, j = fence.size() - 1; i < fence.size(); j = i++)
            if (SegmentsCross(a, b, ToP2(fence[i]), ToP2(fence[j]))) return false;
        return true;
    }
    // With both ends outside, the line can still pass through, so the border is tested next.
    if (inA || inB) return true;
    switch (type) {
        case RECT_RGN: {
            const P2 c[4] = {ToP2(corner0),
                             {static_cast<float>(corner1.x), static_cast<float>(corner0.y)},
                             ToP2(corner1),
                             {static_cast<float>(corner0.x), static_cast<float>(corner1.y)}};
            for (int i = 0; i < 4; ++i)
                if (SegmentsMeet(a, b, c[i], c[(i + 1) % 4])) return true;
            return false;
        }
        case CIRCLE_RGN:
            return DistanceToSegment(ToP2(pt), a, b) <= static_cast<float>(radius);
        case FENCE_RGN:
            for (std::size_t i = 0, j = fence.size() - 1; i < fence.size(); j = i++)
                if (SegmentsMeet(a, b, ToP2(fence[i]), ToP2(fence[j]))) return true;
            return false;
        default:
            return false;
    }
}

// The type is stored last, so a null p, a bad fence or an unknown type leaves the default one. p
// must hold one point for a point region, two for a rectangle or circle, and for a fence a list
// ended by a negative x.
void MakeHitRegion(HitRegion& hr, int type, int crossing, int epsi, const IPoint2* p) {
    hr = HitRegion();
    hr.crossing = crossing;
    if (!p) return;
    switch (type) {
        case POINT_RGN:
            hr.pt = p[0];
            hr.epsilon = std::max(epsi, 0);
            break;
        case RECT_RGN:
            hr.corner0 = {std::min(p[0].x, p[1].x), std::min(p[0].y, p[1].y)};
            hr.corner1 = {std::max(p[0].x, p[1].x), std::max(p[0].y, p[1].y)};
            break;
        case CIRCLE_RGN:
            hr.pt = p[0];
            // Subtracting as double avoids integer overflow; offsets of 3 and 5 give 5.83, rounded
            // to 6.
            hr.radius = static_cast<int>(
                std::lround(std::hypot(static_cast<double>(p[1].x) - p[0].x, static_cast<double>(p[1].y) - p[0].y)));
            break;
        case FENCE_RGN: {
            int n = 0;
            while (n <= MAX_FENCE_POINTS && p[n].x >= 0) ++n;
            // A count above the maximum means no end mark was found in the entries read.
            if (n > MAX_FENCE_POINTS || n < 3) return;
            hr.fence.assign(p, p + n);
            break;
        }
        default:
            return;
    }
    hr.type = type;
}
