#include "host/geometry/ShapeMeshing.h"

#include "host/geometry/QuadStrip.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

using tavlo::SetQuadStripFaces;

namespace {

constexpr float kTwoPi = 6.28318530717958647692f;

struct Pt2 {
    float a, b;
};

// Twice the signed area of triangle (o, p, q), positive when it runs counter-clockwise: (0,0),
// (1,0), (0,1) gives 1.
float Cross2(const Pt2& o, const Pt2& p, const Pt2& q) { return (p.a - o.a) * (q.b - o.b) - (p.b - o.b) * (q.a - o.a); }

// p inside or on triangle (x, y, z), which runs counter-clockwise.
bool InTriangle(const Pt2& p, const Pt2& x, const Pt2& y, const Pt2& z) {
    return Cross2(x, y, p) >= 0.0f && Cross2(y, z, p) >= 0.0f && Cross2(z, x, p) >= 0.0f;
}

bool Same(const Pt2& p, const Pt2& q) { return p.a == q.a && p.b == q.b; }

// The line's points without repeats of the point before (nor of the first
// point at the end of a closed line), each with the index of its source point.
std::vector<int> DistinctPoints(const PolyLine& line) {
    std::vector<int> kept;
    for (int i = 0; i < line.numPts(); ++i)
        if (kept.empty() || line.GetPt(i).p != line.GetPt(kept.back()).p) kept.push_back(i);
    // One removal is enough, because neighbours in kept differ and the new last point therefore
    // cannot equal the first.
    if (line.IsClosed() && kept.size() > 1 && line.GetPt(kept.back()).p == line.GetPt(kept.front()).p) kept.pop_back();
    return kept;
}

// Triangulates the counter-clockwise polygon pts; answers index triples.
std::vector<int> EarClip(const std::vector<Pt2>& pts) {
    std::vector<int> tris;
    // Indices of the vertices not yet cut off. pts stays whole, so the triples keep referring to
    // the caller's numbering.
    std::vector<int> ring(pts.size());
    for (std::size_t i = 0; i < pts.size(); ++i) ring[i] = static_cast<int>(i);
    float scale = 0.0f;
    for (const Pt2& p : pts) scale = std::fmax(scale, std::fmax(std::fabs(p.a), std::fabs(p.b)));
    // The tolerance is compared with a doubled area, so it grows with the square of the
    // coordinates: about 0.1 for values up to 1000, and 1e-7 for values up to 1.
    const float eps = 1e-7f * std::fmax(1.0f, scale * scale);

    std::size_t k = 0;
    std::size_t sinceClip = 0;  // vertices looked at since the last clip
    while (ring.size() > 3) {
        const std::size_t n = ring.size();
        // A whole round without a clip means that no later round would find one either, so the
        // loop must end here.
        if (sinceClip >= n) {
            // No ear left: the outline crosses itself. Finish it as a fan.
            for (std::size_t i = 1; i + 1 < n; ++i) tris.insert(tris.end(), {ring[0], ring[i], ring[i + 1]});
            return tris;
        }
        k %= n;
        const int prev = ring[(k + n - 1) % n], cur = ring[k], next = ring[(k + 1) % n];
        const float turn = Cross2(pts[prev], pts[cur], pts[next]);
        bool clip = std::fabs(turn) <= eps;  // collinear: drop the point, no face
        bool emit = false;
        if (!clip && turn > 0.0f) {
            bool blocked = false;
            for (int j : ring) {
                if (j == prev || j == cur || j == next) continue;
                const Pt2& p = pts[j];
                // A point that coincides with a corner must not block the ear. InTriangle counts
                // the border as inside, so an outline that passes through the same place twice
                // would otherwise get stuck.
                if (Same(p, pts[prev]) || Same(p, pts[cur]) || Same(p, pts[next])) continue;
                if (InTriangle(p, pts[prev], pts[cur], pts[next])) {
                    blocked = true;
                    break;
                }
            }
            // Only a convex corner with no other point in it is both cut off and turned into a
            // face. A reflex corner has a negative turn and leaves clip false.
            clip = emit = !blocked;
        }
        if (!clip) {
            ++k;
            ++sinceClip;
            continue;
        }
        // For a unit square 0, 1, 2, 3 the first ear is at vertex 0 and gives (3, 0, 1); the ring
        // left over gives (1, 2, 3) after the loop.
        if (emit) tris.insert(tris.end(), {prev, cur, next});
        ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(k));
        // Steps back to the previous vertex, whose corner the clip has just changed and which may
        // now be an ear itself.
        if (k > 0) --k;
        sinceClip = 0;
    }
    // The last three points may also lie on one line, and then they give no face; a fully
    // collinear outline so ends with an empty list.
    if (ring.size() == 3 && std::fabs(Cross2(pts[ring[0]], pts[ring[1]], pts[ring[2]])) > eps)
        tris.insert(tris.end(), {ring[0], ring[1], ring[2]});
    return tris;
}

// A unit vector at right angles to t.
Point3 Perpendicular(const Point3& t) {
    // Crossing with the axis on which t is smallest keeps the product well away from zero. For t =
    // (0,0,1) that is the x axis, and the result is (0,1,0).
    const Point3 axis = std::fabs(t.x) <= std::fabs(t.y) && std::fabs(t.x) <= std::fabs(t.z)
                            ? Point3(1, 0, 0)
                            : (std::fabs(t.y) <= std::fabs(t.z) ? Point3(0, 1, 0) : Point3(0, 0, 1));
    return Normalize(CrossProd(t, axis));
}

void AppendTube(const PolyLine& line, float radius, int sides, Mesh& mesh) {
    const std::vector<int> kept = DistinctPoints(line);
    const std::size_t m = kept.size();
    if (m < 2) return;
    const bool closed = line.IsClosed() && m > 2;
    auto point = [&](std::size_t i) { return line.GetPt(kept[i]).p; };

    // Tangents by central differences (one-sided at the ends of an open line),
    // normals carried along by parallel transport so the tube does not twist.
    std::vector<Point3> tangent, normal;
    tangent.reserve(m);
    normal.reserve(m);
    for (std::size_t i = 0; i < m; ++i) {
        const std::size_t before = closed ? (i + m - 1) % m : (i == 0 ? 0 : i - 1);
        const std::size_t after = closed ? (i + 1) % m : (i + 1 == m ? i : i + 1);
        tangent.push_back(Normalize(point(after) - point(before)));
        if (i == 0) {
            normal.push_back(Perpendicular(tangent[0]));
            continue;
        }
        const Point3 carried = normal[i - 1] - tangent[i] * DotProd(normal[i - 1], tangent[i]);
        normal.push_back(carried.Length() > 1e-6f ? Normalize(carried) : Perpendicular(tangent[i]));
    }

    const int base = mesh.getNumVerts();
    const int s = sides;
    mesh.setNumVerts(base + static_cast<int>(m) * s);
    for (std::size_t i = 0; i < m; ++i) {
        const Point3 binormal = CrossProd(tangent[i], normal[i]);
        for (int k = 0; k < s; ++k) {
            const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(s);
            const Point3 out = normal[i] * std::cos(angle) + binormal * std::sin(angle);
            mesh.setVert(base + static_cast<int>(i) * s + k, point(i) + out * radius);
        }
    }

    const std::size_t segments = closed ? m : m - 1;
    int f = mesh.getNumFaces();
    mesh.setNumFaces(f + static_cast<int>(segments) * s * 2);
    for (std::size_t i = 0; i < segments; ++i) {
        const std::size_t j = (i + 1) % m;
        const MtlID mat = line.GetPt(kept[i]).matID;
        // Ring i to ring j, round the tube.
        f = SetQuadStripFaces(mesh, f, base + static_cast<int>(i) * s, base + static_cast<int>(j) * s, s, s, false,
                              [mat](int) { return mat; });
    }
}

}  // namespace

int tavlo::AppendCap(const PolyLine& line, Mesh& mesh, const Point3& offset, bool flip) {
    if (!line.IsClosed()) return 0;
    const std::vector<int> kept = DistinctPoints(line);
    if (kept.size() < 3) return 0;
    const Point3 n = line.OutlineNormal();
    if (n.Length() == 0.0f) return 0;

    // Project onto the plane across the normal's largest axis, mirrored when
    // needed so that the outline runs counter-clockwise.
    const int axis = std::fabs(n.x) >= std::fabs(n.y) && std::fabs(n.x) >= std::fabs(n.z)
                         ? 0
                         : (std::fabs(n.y) >= std::fabs(n.z) ? 1 : 2);
    const float mirror = n[axis] < 0.0f ? -1.0f : 1.0f;
    std::vector<Pt2> pts;
    pts.reserve(kept.size());
    for (int i : kept) {
        const Point3& p = line.GetPt(i).p;
        pts.push_back({p[(axis + 1) % 3], mirror * p[(axis + 2) % 3]});
    }
    const std::vector<int> tris = EarClip(pts);

    const int base = mesh.getNumVerts();
    mesh.setNumVerts(base + static_cast<int>(kept.size()));
    for (std::size_t i = 0; i < kept.size(); ++i)
        mesh.setVert(base + static_cast<int>(i), line.GetPt(kept[i]).p + offset);
    int f = mesh.getNumFaces();
    const int added = static_cast<int>(tris.size() / 3);
    mesh.setNumFaces(f + added);
    const MtlID mat = line.GetPt(0).matID;
    // Only the outline shows: an edge between points that are not neighbours
    // on it is one of the triangulation's own.
    const int count = static_cast<int>(kept.size());
    const auto outline = [count](int p, int q) {
        const int step = (p - q + count) % count;
        return step == 1 || step == count - 1 ? 1 : 0;
    };
    for (std::size_t t = 0; t < tris.size(); t += 3) {
        const int pa = tris[t];
        int pb = tris[t + 1];
        int pc = tris[t + 2];
        if (flip) std::swap(pb, pc);
        mesh.setFaceVerts(f, static_cast<std::uint32_t>(base + pa), static_cast<std::uint32_t>(base + pb),
                          static_cast<std::uint32_t>(base + pc));
        mesh.setFaceEdgeVis(f, outline(pa, pb), outline(pb, pc), outline(pc, pa));
        mesh.setFaceMtlIndex(f++, mat);
    }
    return added;
}

void tavlo::BuildCapMesh(const PolyShape& shape, Mesh& mesh) {
    mesh.Clear();
    for (int i = 0; i < shape.numLines(); ++i) AppendCap(shape.GetLine(i), mesh);
}

void tavlo::BuildTubeMesh(const PolyShape& shape, float thickness, int sides, Mesh& mesh) {
    mesh.Clear();
    const float radius = std::fabs(thickness) * 0.5f;
    if (radius == 0.0f) return;
    for (int i = 0; i < shape.numLines(); ++i) AppendTube(shape.GetLine(i), radius, sides < 3 ? 3 : sides, mesh);
}
