// The wireframe leaves out hidden edges, in the older drawing, in the hit
// test and in the render items' segments.
#include "host/geometry/Mesh.h"
#include "host/graphics/DrawnLine.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/graphics/HitRegion.h"
#include "host/viewport/WireDrawing.h"

#include <gtest/gtest.h>

namespace {

// One triangle in the view plane, its edges shown as given.
Mesh Triangle(int va, int vb, int vc) {
    Mesh mesh;
    mesh.setNumVerts(3);
    mesh.setVert(0, Point3(0, 0, 0));
    mesh.setVert(1, Point3(10, 0, 0));
    mesh.setVert(2, Point3(0, 10, 0));
    mesh.setNumFaces(1);
    mesh.setFaceVerts(0, 0, 1, 2);
    mesh.setFaceEdgeVis(0, va, vb, vc);
    return mesh;
}

}  // namespace

TEST(WireEdgesTest, OnlyVisibleEdgesAreDrawn) {
    struct Case {
        int va, vb, vc;
        std::size_t lines;
    } cases[] = {{1, 1, 1, 3}, {1, 1, 0, 2}, {0, 1, 0, 1}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        const Mesh mesh = Triangle(c.va, c.vb, c.vc);
        GraphicsWindow gw(100, 100);
        DrawMeshWire(&gw, mesh);
        EXPECT_EQ(gw.DrawnLines().size(), c.lines) << c.va << c.vb << c.vc;
        EXPECT_EQ(MeshWireSegments(mesh).size(), 2 * c.lines) << c.va << c.vb << c.vc;
    }
}

TEST(WireEdgesTest, AHiddenEdgeIsNotHit) {
    GraphicsWindow gw(100, 100);
    const Mesh shown = Triangle(1, 1, 1), hidden = Triangle(1, 0, 1);
    // The middle of the hypotenuse (edge 1) in pixels, far from the other edges.
    DrawMeshWire(&gw, shown);
    ASSERT_EQ(gw.DrawnLines().size(), 3u);
    const DrawnLine& hypotenuse = gw.DrawnLines()[1];
    const IPoint2 at{static_cast<int>((hypotenuse.pixelA.x + hypotenuse.pixelB.x) / 2),
                     static_cast<int>((hypotenuse.pixelA.y + hypotenuse.pixelB.y) / 2)};
    const Matrix3 identity;
    EXPECT_EQ(HitTestWire(&gw, identity, POINT_RGN, 0, &at, [&] { return HitMeshWire(&gw, shown); }), 1);
    EXPECT_EQ(HitTestWire(&gw, identity, POINT_RGN, 0, &at, [&] { return HitMeshWire(&gw, hidden); }), 0);
}
