// Edge visibility of meshes: the primitives hide the edges that only split a
// flat polygon into triangles, and combining with reversed winding keeps the
// same edges hidden.
#include "host/geometry/BezierShape.h"
#include "host/geometry/Mesh.h"
#include "host/geometry/PolyShape.h"
#include "host/geometry/ShapeMeshing.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

using tavlo::BuildCapMesh;

namespace {

using Edge = std::pair<std::uint32_t, std::uint32_t>;

// The mesh's visible edges, each once, by its two vertices (lower first).
std::set<Edge> VisibleEdges(const Mesh& mesh) {
    std::set<Edge> edges;
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        const Face& face = mesh.getFace(f);
        for (int e = 0; e < 3; ++e) {
            // Edge e runs from corner e to the next, and edge 2 closes back to corner 0. An edge
            // shared by two faces counts as visible as soon as one of them shows it.
            if (!face.getEdgeVis(e)) continue;
            const std::uint32_t a = face.v[e], b = face.v[(e + 1) % 3];
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return edges;
}

// How many coordinates of the two vertices differ.
int AxesApart(const Mesh& mesh, const Edge& edge) {
    const Point3 d = mesh.getVert(static_cast<int>(edge.first)) - mesh.getVert(static_cast<int>(edge.second));
    // One differing coordinate means an edge parallel to an axis; a diagonal across an
    // axis-aligned side differs in two.
    return (std::fabs(d.x) > 1e-5f) + (std::fabs(d.y) > 1e-5f) + (std::fabs(d.z) > 1e-5f);
}

PolyShape Rectangle() {
    BezierShape shape;
    BuildRectangleShape(shape, 2.0f, 3.0f);
    PolyShape lines;
    shape.MakePolyShape(lines, -1, true);
    return lines;
}

}  // namespace

TEST(EdgeVisibilityTest, ReversingAFaceKeepsItsHiddenEdges) {
    // The eight values cover every mix of the three edge flags. With 5, for example, edges 0-1 and
    // 2-0 show and 1-2 is hidden.
    for (int flags = 0; flags < 8; ++flags) {
        Mesh one;
        one.setNumVerts(3);
        one.setNumFaces(1);
        one.setFaceVerts(0, 0, 1, 2);
        one.setFaceEdgeVis(0, flags & 1, flags & 2, flags & 4);
        Mesh flipped;
        flipped.Append(one, nullptr, true);
        // Reversal moves vertices to other corners, so the flags must move along with them, or a
        // hidden edge would end up between a different pair of vertices.
        EXPECT_NE(flipped.getFace(0).v[1], 1u) << "the winding was not reversed";
        EXPECT_EQ(VisibleEdges(flipped), VisibleEdges(one)) << "flags " << flags;
    }
}

TEST(EdgeVisibilityTest, ABoxShowsItsTwelveEdgesAndNoDiagonal) {
    Mesh box;
    BuildBoxMesh(box, 2.0f, 3.0f, 1.0f);
    const std::set<Edge> edges = VisibleEdges(box);
    // A visible diagonal on each of the six sides would raise the count to 18.
    EXPECT_EQ(edges.size(), 12u);
    for (const Edge& edge : edges) EXPECT_EQ(AxesApart(box, edge), 1) << edge.first << "-" << edge.second;
}

TEST(EdgeVisibilityTest, ACapShowsOnlyItsOutline) {
    BezierShape circle;
    BuildCircleShape(circle, 1.0f);
    PolyShape lines;
    circle.MakePolyShape(lines);
    Mesh cap;
    BuildCapMesh(lines, cap);
    // With one or two triangles there would be little or nothing inside to hide; n outline points
    // give n - 2 triangles and n - 3 inner edges.
    ASSERT_GT(cap.getNumFaces(), 2);
    const std::set<Edge> edges = VisibleEdges(cap);
    const auto n = static_cast<std::uint32_t>(cap.getNumVerts());
    EXPECT_EQ(edges.size(), static_cast<std::size_t>(n));
    // Neighbours on the outline differ by 1, and the closing edge joins vertex 0 to n - 1. Only n
    // such pairs exist, so together with the count this proves the whole outline shows. The lower
    // index comes first in an Edge, so the unsigned difference cannot wrap.
    for (const Edge& edge : edges) EXPECT_TRUE(edge.second - edge.first == 1 || edge.second - edge.first == n - 1);
}

TEST(EdgeVisibilityTest, AnExtrudedRectangleShowsItsTwelveEdges) {
    Mesh mesh;
    BuildExtrudeMesh(Rectangle(), 1.0f, true, true, mesh);
    // The walls' and caps' own vertices coincide, so count edges by where they run.
    std::set<std::pair<std::vector<float>, std::vector<float>>> placed;
    for (const Edge& edge : VisibleEdges(mesh)) {
        EXPECT_EQ(AxesApart(mesh, edge), 1) << "a diagonal shows";
        const Point3 a = mesh.getVert(static_cast<int>(edge.first)), b = mesh.getVert(static_cast<int>(edge.second));
        std::vector<float> pa{a.x, a.y, a.z}, pb{b.x, b.y, b.z};
        // A wall and a cap may run the same edge in opposite directions, so the ends are sorted to
        // give one key. The floats are compared exactly, which needs coinciding vertices to have
        // equal coordinates.
        if (pb < pa) std::swap(pa, pb);
        placed.insert({pa, pb});
    }
    EXPECT_EQ(placed.size(), 12u);
}
