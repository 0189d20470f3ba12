// The strip of quads between two rows of vertices that walls and tubes are
// made of: which vertices each quad joins, where a ring closes, which side
// the faces look to and which edge is hidden.
#include "host/geometry/Mesh.h"
#include "host/geometry/QuadStrip.h"

#include <gtest/gtest.h>

#include <set>

using tavlo::SetQuadStripFaces;

namespace {

// A unit square at z = 0 (vertices 0-3, counter-clockwise seen from above)
// and the same square at z = 1 (vertices 4-7).
Mesh SquareRows() {
    Mesh m;
    m.setNumVerts(8);
    const Point3 corners[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        m.setVert(i, corners[i]);
        m.setVert(4 + i, corners[i] + Point3(0, 0, 1));
    }
    return m;
}

}  // namespace

TEST(QuadStripTest, JoinsTheRowsFacingOutOrInWithTheDiagonalsHidden) {
    struct Case {
        int quads;
        bool flip;
    } cases[] = {{4, false}, {4, true}, {3, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.quads << " quads, flip " << c.flip);
        Mesh m = SquareRows();
        m.setNumFaces(1 + 2 * c.quads);
        const int end = SetQuadStripFaces(m, 1, 0, 4, c.quads, 4, c.flip, [](int k) { return MtlID(10 + k); });
        EXPECT_EQ(end, 1 + 2 * c.quads);
        std::set<std::set<std::uint32_t>> sides;
        for (int f = 1; f < end; ++f) {
            const Face& face = m.getFace(f);
            const int quad = (f - 1) / 2;
            EXPECT_EQ(face.getMatID(), 10 + quad);
            // Away from the square's axis, or towards it when flipped.
            const Point3 centre = (m.getVert(face.v[0]) + m.getVert(face.v[1]) + m.getVert(face.v[2])) / 3.0f;
            const float out = DotProd(m.getFaceNormal(f), centre - Point3(0.5f, 0.5f, centre.z));
            EXPECT_GT(c.flip ? -out : out, 0.0f) << "face " << f;
            // One hidden edge, from a vertex below to another column above.
            int hidden = 0;
            for (int e = 0; e < 3; ++e) {
                if (face.getEdgeVis(e)) continue;
                ++hidden;
                const std::uint32_t p = face.v[e], q = face.v[(e + 1) % 3];
                EXPECT_NE(p < 4, q < 4);
                EXPECT_NE(p % 4, q % 4);
            }
            EXPECT_EQ(hidden, 1) << "face " << f;
            std::set<std::uint32_t> columns;
            for (std::uint32_t v : face.v) columns.insert(v % 4);
            sides.insert(columns);
        }
        // Quad k spans columns k and k+1; only a full ring closes from 3 back to 0.
        EXPECT_EQ(sides.count({3, 0}) == 1, c.quads == 4);
        EXPECT_EQ(sides.size(), static_cast<std::size_t>(c.quads));
        EXPECT_EQ(m.getFace(0), Face());  // faces before the strip are left alone
    }
}
