/*
 * Draws meshes, poly-shapes and boxes as lines, and hit-tests them by drawing the same lines in
 * pick mode and reading the window's hit code. HitTestWire sets up that mode, the transform and
 * the hit region, then runs the caller's test, which can call the Hit functions here. Those share
 * HitPrimitives, which decides between the one-hit rule and the all-inside rule. Drawing and
 * testing go through the same helpers, so a face or line that is not drawn cannot be hit.
 */
#include "host/viewport/WireDrawing.h"

#include "host/foundation/Box3.h"
#include "host/geometry/Mesh.h"
#include "host/geometry/PolyShape.h"
#include "host/graphics/Color.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/graphics/UIColors.h"
#include "host/viewport/NodeView.h"

namespace {

constexpr int kPickBox = 4;

// Fills corners and answers true only when all three indices are below the vertex count; otherwise
// corners is left untouched.
bool FaceCorners(const Mesh& mesh, int f, Point3 (&corners)[3]) {
    const Face& face = mesh.getFace(f);
    const auto n = static_cast<std::uint32_t>(mesh.getNumVerts());
    if (face.v[0] >= n || face.v[1] >= n || face.v[2] >= n) return false;
    for (int k = 0; k < 3; ++k) corners[k] = mesh.getVert(static_cast<int>(face.v[k]));
    return true;
}

// Draws one line of a poly-shape; false when it has too few points to draw.
bool DrawLine(GraphicsWindow* gw, const PolyLine& line, std::vector<Point3>& scratch) {
    const int n = line.numPts();
    if (n < 2) return false;
    // The caller's buffer is reused from line to line, which saves an allocation for each.
    scratch.resize(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) scratch[static_cast<std::size_t>(i)] = line.GetPt(i).p;
    gw->polyline(n, scratch.data(), nullptr, line.IsClosed() ? 1 : 0, nullptr);
    return true;
}

// The edges of the box as corner pairs.
constexpr int kBoxEdges[12][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7},
                                  {7, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

// Tests primitives 0..count-1, each drawn by draw(i) (false: nothing drawn).
template <class Draw>
bool HitPrimitives(GraphicsWindow* gw, int count, Draw draw) {
    const HitRegion& region = gw->getHitRegion();
    // A region that is neither a point nor crossing is a window, where one primitive outside
    // settles the answer.
    const bool window = !region.IsPoint() && !region.IsCrossing();
    bool anyDrawn = false;
    for (int i = 0; i < count; ++i) {
        // A window needs a fresh code for each primitive, or an earlier hit would hide a later
        // miss. The other regions rely on the code having been cleared beforehand, as HitTestWire
        // does.
        if (window) gw->clearHitCode();
        if (!draw(i)) continue;
        anyDrawn = true;
        // With three faces of which one shows no edge, the hidden one is skipped; the other two
        // must both hit, and the first miss ends the loop.
        if (window && !gw->checkHitCode()) return false;
        if (!window && gw->checkHitCode()) return true;
    }
    // For a point or crossing region, getting here means nothing was hit. For a window, everything
    // drawn was inside, provided something was drawn.
    return window && anyDrawn;
}

// Draws the visible edges of face f; false when it shows none.
bool DrawFace(GraphicsWindow* gw, const Mesh& mesh, int f) {
    Point3 corners[3];
    if (!FaceCorners(mesh, f, corners)) return false;
    const Face& face = mesh.getFace(f);
    if ((face.flags & EDGE_ALL) == 0) return false;
    const int shown[3] = {face.getEdgeVis(0), face.getEdgeVis(1), face.getEdgeVis(2)};
    // Closed, so three points give three edges, with shown[k] telling whether edge k is drawn.
    gw->polyline(3, corners, nullptr, 1, shown);
    return true;
}

}  // namespace

Point3 NodeWireColor(INode* node) {
    return NodeSelected(node) ? GetUIColor(COLOR_SELECTION) : Point3(Color(NodeWireColorValue(node)));
}

void DrawMeshWire(GraphicsWindow* gw, const Mesh& mesh) {
    for (int f = 0; f < mesh.getNumFaces(); ++f) DrawFace(gw, mesh, f);
}

void DrawPolyShapeWire(GraphicsWindow* gw, const PolyShape& shape) {
    std::vector<Point3> scratch;
    for (int i = 0; i < shape.numLines(); ++i) DrawLine(gw, shape.GetLine(i), scratch);
}

void DrawBoxWire(GraphicsWindow* gw, const Box3& box) {
    if (box.IsEmpty()) return;
    gw->startSegments();
    // The corner numbers of an edge differ in one bit, as in 1 and 3 or 2 and 6.
    for (const auto& edge : kBoxEdges) {
        const Point3 seg[2] = {box[edge[0]], box[edge[1]]};
        gw->segment(seg, 1);
    }
    gw->endSegments();
}

bool HitMeshWire(GraphicsWindow* gw, const Mesh& mesh) {
    return HitPrimitives(gw, mesh.getNumFaces(), [&](int f) { return DrawFace(gw, mesh, f); });
}

bool HitPolyShapeWire(GraphicsWindow* gw, const PolyShape& shape) {
    std::vector<Point3> scratch;
    return HitPrimitives(gw, shape.numLines(), [&](int i) { return DrawLine(gw, shape.GetLine(i), scratch); });
}

bool HitBoxWire(GraphicsWindow* gw, const Box3& box) {
    if (box.IsEmpty()) return false;
    return HitPrimitives(gw, 12, [&](int e) {
        const Point3 seg[2] = {box[kBoxEdges[e][0]], box[kBoxEdges[e][1]]};
        gw->segment(seg, 1);
        return true;
    });
}

int HitTestWire(GraphicsWindow* gw, const Matrix3& tm, int type, int crossing, const IPoint2* p,
                const std::function<bool()>& test) {
    HitRegion hr;
    MakeHitRegion(hr, type, crossing, kPickBox, p);
    const DWORD savedLimits = gw->getRndLimits();
    // Kept as a copy, because setTransform below replaces the window's own.
    const Matrix3 savedTM = gw->getTransform();
    gw->setRndLimits(savedLimits | GW_PICK);
    gw->setTransform(tm);
    gw->setHitRegion(&hr);
    gw->clearHitCode();
    // Put the window back on every way out.
    struct Restore {
        GraphicsWindow* gw;
        DWORD limits;
        const Matrix3& tm;
        ~Restore() {
            // Runs even when test throws. It is declared after savedTM and so destroyed before it,
            // which keeps the reference valid.
            gw->setRndLimits(limits);
            gw->setTransform(tm);
        }
    } restore{gw, savedLimits, savedTM};
    return test() ? 1 : 0;
}

std::vector<Point3> MeshWireSegments(const Mesh& mesh) {
    std::vector<Point3> points;
    // Room for the most a face can give: three edges of two points.
    points.reserve(static_cast<std::size_t>(mesh.getNumFaces()) * 6);
    for (int f = 0; f < mesh.getNumFaces(); ++f) {
        Point3 c[3];
        if (!FaceCorners(mesh, f, c)) continue;
        const Face& face = mesh.getFace(f);
        // Edge e runs from corner e to the next, so edge 2 goes from corner 2 back to corner 0.
        for (int e = 0; e < 3; ++e)
            if (face.getEdgeVis(e)) points.insert(points.end(), {c[e], c[(e + 1) % 3]});
    }
    return points;
}
