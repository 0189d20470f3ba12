/*
 * Checks how hit regions are built from pixel points and how they answer whether a line touches
 * them. A small helper builds a region from a list of points; the tests then look at its fields,
 * at the empty region that bad arguments give, and at a table of lines against each kind of
 * region. A window region wants the whole line inside, while a crossing region is content with any
 * part of it. The point region ignores that choice and goes by distance.
 */
#include "host/graphics/HitRegion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// MakeHitRegion gets a bare pointer and no count, so the list must hold as many points as the kind
// reads: one for a point, two for a rectangle or circle, and for a fence all points up to an end
// marker with a negative x.
HitRegion Make(int type, int crossing, std::vector<IPoint2> p, int epsi = 0) {
    HitRegion hr;
    MakeHitRegion(hr, type, crossing, epsi, p.data());
    return hr;
}

TEST(HitRegionTest, MakesEachKindOfRegion) {
    const HitRegion point = Make(POINT_RGN, 0, {{5, 6}}, 4);
    EXPECT_EQ(point.type, POINT_RGN);
    EXPECT_EQ(point.pt.x, 5);
    EXPECT_EQ(point.epsilon, 4);

    // Corners in any order give the same rectangle.
    const HitRegion rect = Make(RECT_RGN, 1, {{30, 5}, {10, 25}});
    EXPECT_EQ(rect.corner0.x, 10);
    EXPECT_EQ(rect.corner0.y, 5);
    EXPECT_EQ(rect.corner1.x, 30);
    EXPECT_EQ(rect.corner1.y, 25);

    const HitRegion circle = Make(CIRCLE_RGN, 0, {{10, 10}, {13, 14}});
    // The second point lies on the rim: (10, 10) to (13, 14) is 3 across and 4 down, so the radius
    // is 5.
    EXPECT_EQ(circle.radius, 5);
    EXPECT_FALSE(circle.IsCrossing());

    const HitRegion fence = Make(FENCE_RGN, 1, {{0, 0}, {10, 0}, {10, 10}, {-1, 0}, {99, 99}});
    EXPECT_EQ(fence.type, FENCE_RGN);
    EXPECT_EQ(fence.fence.size(), 3u);  // ends at the negative x
}

TEST(HitRegionTest, BadArgumentsMakeARegionNothingLiesIn) {
    HitRegion hr;
    MakeHitRegion(hr, RECT_RGN, 1, 0, nullptr);
    EXPECT_EQ(hr.type, NO_RGN);
    EXPECT_EQ(Make(99, 1, {{0, 0}, {5, 5}}).type, NO_RGN);
    EXPECT_EQ(Make(FENCE_RGN, 1, {{0, 0}, {10, 0}, {-1, -1}}).type, NO_RGN);  // two points

    // A fence whose end marker is missing is read no further than its limit.
    std::vector<IPoint2> endless(MAX_FENCE_POINTS + 1, IPoint2{3, 3});
    // The list has one point more than the limit and no marker. Reading on past that would run off
    // the end of the vector.
    EXPECT_EQ(Make(FENCE_RGN, 1, endless).type, NO_RGN);
    // With the marker in the last place the fence has exactly MAX_FENCE_POINTS points, which is
    // still accepted.
    endless[MAX_FENCE_POINTS] = IPoint2{-1, 0};
    EXPECT_EQ(Make(FENCE_RGN, 1, endless).type, FENCE_RGN);

    float dist = 1.0f;
    EXPECT_FALSE(HitRegion().HitsLine(0, 0, 100, 100, dist));
    EXPECT_FALSE(HitRegion().Contains(0, 0));

    // A negative pick box counts as none.
    EXPECT_EQ(Make(POINT_RGN, 0, {{0, 0}}, -3).epsilon, 0);
}

struct LineCase {
    const char* what;
    HitRegion region;
    float ax, ay, bx, by;
    bool hit;
};

TEST(HitRegionTest, LinesAgainstRegions) {
    const std::vector<IPoint2> square = {{0, 0}, {20, 0}, {20, 20}, {0, 20}};
    // A U shape: open at the top between x 5 and 15, down to y 10.
    const std::vector<IPoint2> cup = {{0, 0}, {5, 0}, {5, 10}, {15, 10}, {15, 0}, {20, 0}, {20, 20}, {0, 20}, {-1, 0}};
    const std::vector<IPoint2> corners = {{0, 0}, {20, 20}};
    // The fence needs its end marker, which the plain square lacks.
    std::vector<IPoint2> squareEnded = square;
    squareEnded.push_back({-1, -1});

    // With a pick box of 2, a point 2 pixels off the line hits and one 3 off does not. The
    // distance is to the segment, not the endless line: (23, 10) is 3 past the end at x = 20. In
    // the cup, the line at y = 5 has both ends inside the arms but leaves the fence between x 5
    // and 15, so testing the ends alone would wrongly accept it.
    const LineCase cases[] = {
        {"point: within the pick box", Make(POINT_RGN, 0, {{10, 12}}, 2), 0, 10, 20, 10, true},
        {"point: outside the pick box", Make(POINT_RGN, 0, {{10, 13}}, 2), 0, 10, 20, 10, false},
        {"point: past the line's end", Make(POINT_RGN, 0, {{23, 10}}, 2), 0, 10, 20, 10, false},
        {"point: crossing makes no difference", Make(POINT_RGN, 1, {{10, 12}}, 2), 0, 10, 20, 10, true},
        {"rect window: inside", Make(RECT_RGN, 0, corners), 2, 2, 18, 18, true},
        {"rect window: one end out", Make(RECT_RGN, 0, corners), 2, 2, 25, 18, false},
        {"rect crossing: one end in", Make(RECT_RGN, 1, corners), 2, 2, 25, 18, true},
        {"rect crossing: passes through", Make(RECT_RGN, 1, corners), -5, 10, 25, 10, true},
        {"rect crossing: passes by", Make(RECT_RGN, 1, corners), -5, 25, 25, 25, false},
        {"circle window: inside", Make(CIRCLE_RGN, 0, {{10, 10}, {10, 15}}), 8, 10, 12, 10, true},
        {"circle window: one end out", Make(CIRCLE_RGN, 0, {{10, 10}, {10, 15}}), 8, 10, 16, 10, false},
        {"circle crossing: chord", Make(CIRCLE_RGN, 1, {{10, 10}, {10, 15}}), 0, 12, 20, 12, true},
        {"circle crossing: misses", Make(CIRCLE_RGN, 1, {{10, 10}, {10, 15}}), 0, 16, 20, 16, false},
        {"fence window: inside", Make(FENCE_RGN, 0, squareEnded), 2, 2, 18, 18, true},
        {"fence window: across the cup's opening", Make(FENCE_RGN, 0, cup), 2, 5, 18, 5, false},
        {"fence window: inside the cup's floor", Make(FENCE_RGN, 0, cup), 2, 15, 18, 15, true},
        {"fence crossing: into the opening", Make(FENCE_RGN, 1, cup), 10, 2, 10, 15, true},
        {"fence crossing: within the opening", Make(FENCE_RGN, 1, cup), 8, 2, 12, 8, false},
    };
    for (const LineCase& c : cases) {
        // Starts negative so the checks below show that HitsLine writes the distance on a miss as
        // well as on a hit. Regions other than a point report 0.
        float dist = -1.0f;
        EXPECT_EQ(c.region.HitsLine(c.ax, c.ay, c.bx, c.by, dist), c.hit) << c.what;
        if (c.region.IsPoint()) {
            EXPECT_GE(dist, 0.0f) << c.what;
        } else {
            EXPECT_EQ(dist, 0.0f) << c.what;
        }
    }
}

}  // namespace
