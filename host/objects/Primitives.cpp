/*
 * Computes simple solids and outlines from a few sizes. The Build functions fill a mesh or shape
 * that the caller owns, and the Create functions wrap them, making a new object, filling its
 * geometry and handing it to the caller.
 */
#include "host/objects/Primitives.h"

#include <cmath>

namespace {
// Handle length of a quarter circle of radius 1 drawn as one Bezier segment.
constexpr float kQuarterHandle = 0.55228475f;
}  // namespace

void BuildBoxMesh(Mesh& mesh, float length, float width, float height) {
    // Width and length are halved to centre the box, height is not: width 4, length 2 and height 3
    // span x -2 to 2, y -1 to 1 and z 0 to 3. Without fabs a single negative size would mirror the
    // box and turn its faces inward.
    const float x = std::fabs(width) * 0.5f, y = std::fabs(length) * 0.5f, z = std::fabs(height);
    mesh.FreeAll();
    mesh.setNumVerts(8);
    // Vertex i: bit 0 picks +x, bit 1 +y, bit 2 the top.
    for (int i = 0; i < 8; ++i) mesh.setVert(i, Point3((i & 1) ? x : -x, (i & 2) ? y : -y, (i & 4) ? z : 0.0f));
    static const std::uint32_t faces[12][3] = {{0, 2, 3}, {3, 1, 0}, {4, 5, 7}, {7, 6, 4}, {0, 1, 5}, {5, 4, 0},
                                               {1, 3, 7}, {7, 5, 1}, {3, 2, 6}, {6, 7, 3}, {2, 0, 4}, {4, 6, 2}};
    mesh.setNumFaces(12);
    for (int f = 0; f < 12; ++f) {
        mesh.setFaceVerts(f, faces[f][0], faces[f][1], faces[f][2]);
        // Faces 0 and 1 get material 0, faces 10 and 11 get 5, so the order of the pairs in the
        // table fixes the material of each side.
        mesh.setFaceMtlIndex(f, static_cast<MtlID>(f / 2));
        // Each side is two triangles (a, b, c) and (c, d, a): edge 2 is the diagonal.
        mesh.setFaceEdgeVis(f, 1, 1, 0);
    }
}

TriObject* CreateBoxObject(float length, float width, float height) {
    TriObject* box = CreateNewTriObject();
    BuildBoxMesh(box->mesh, length, width, height);
    return box;
}

void BuildCircleShape(BezierShape& shape, float radius) {
    // For radius 10 the handles are about 5.52 long, and the middle of the first segment falls at
    // about (7.07, 7.07), on the circle.
    const float r = std::fabs(radius), h = r * kQuarterHandle;
    shape.NewShape();
    Spline3D* spline = shape.NewSpline();
    // Knots at 0, 90, 180 and 270 degrees; handles along the tangent.
    const Point3 at[4] = {{r, 0, 0}, {0, r, 0}, {-r, 0, 0}, {0, -r, 0}};
    const Point3 along[4] = {{0, h, 0}, {-h, 0, 0}, {0, -h, 0}, {h, 0, 0}};
    // The handle at minus along lies on the side the curve arrives from, the one at plus along
    // where it leaves. Swapping them would loop the curve at each knot.
    for (int k = 0; k < 4; ++k) spline->AddKnot(SplineKnot(KTYPE_BEZIER, at[k], at[k] - along[k], at[k] + along[k]));
    spline->SetClosed();
    shape.UpdateSels();
}

SplineShape* CreateCircleShape(float radius) {
    // Made directly and not through the class descriptor, so MakeRenderParams is not called here.
    auto* circle = new SplineShape();
    BuildCircleShape(circle->shape, radius);
    return circle;
}

void BuildRectangleShape(BezierShape& shape, float length, float width) {
    const float x = std::fabs(width) * 0.5f, y = std::fabs(length) * 0.5f;
    shape.NewShape();
    Spline3D* spline = shape.NewSpline();
    spline->AddKnot(SplineKnot::Corner(Point3(-x, -y, 0)));
    spline->AddKnot(SplineKnot::Corner(Point3(x, -y, 0)));
    spline->AddKnot(SplineKnot::Corner(Point3(x, y, 0)));
    spline->AddKnot(SplineKnot::Corner(Point3(-x, y, 0)));
    // Closing adds the fourth side, from (-x, y) back to (-x, -y), so the first corner is not
    // repeated as a fifth knot.
    spline->SetClosed();
    shape.UpdateSels();
}

SplineShape* CreateRectangleShape(float length, float width) {
    auto* rectangle = new SplineShape();
    BuildRectangleShape(rectangle->shape, length, width);
    return rectangle;
}
