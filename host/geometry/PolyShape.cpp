/*
 * Caps a shape's closed lines and works out how they nest. Both kinds of cap start from the
 * triangles of AppendCap, and the patch version turns each triangle into one patch. Nesting
 * flattens each enclosing line along its normal, finds parents by area and a point test, then
 * derives depth and direction from the parent chains. Normals and flattened outlines are worked
 * out once per call and kept by line index.
 */
#include "host/geometry/PolyShape.h"

#include "host/foundation/Exceptions.h"
#include "host/geometry/MeshCapInfo.h"
#include "host/geometry/PatchCapInfo.h"
#include "host/geometry/ShapeMeshing.h"

#include <algorithm>
#include <cmath>
#include <utility>

using tavlo::AppendCap;

PolyLine& PolyShape::NewLine() {
    lines_.emplace_back();
    return lines_.back();
}

const PolyLine& PolyShape::GetLine(int i) const {
    if (i < 0 || i >= numLines())
        throw OutOfRangeException(L"Invalid index passed into a Tavlo SDK PolyShape accessor");
    return lines_[static_cast<std::size_t>(i)];
}

// Shares the const overload's index check; casting const away is sound because this shape is not
// const.
PolyLine& PolyShape::GetLine(int i) { return const_cast<PolyLine&>(static_cast<const PolyShape*>(this)->GetLine(i)); }

void PolyShape::Transform(const Matrix3& tm) {
    for (PolyLine& line : lines_) line.Transform(tm);
}

int PolyShape::TotalPoints() const {
    int n = 0;
    for (const PolyLine& line : lines_) n += line.numPts();
    return n;
}

namespace {

// The line's points in the plane across its normal's largest axis.
struct Outline {
    int axis = 2;
    std::vector<std::pair<float, float>> pts;
};

Outline Flatten(const PolyLine& line, const Point3& normal) {
    Outline o;
    // Dropping the largest axis keeps the outline from collapsing to a line. A normal of (0, 0,
    // -2) gives axis 2 and points (x, y). The sign is ignored, since the even-odd test does not
    // depend on direction.
    o.axis = std::fabs(normal.x) >= std::fabs(normal.y) && std::fabs(normal.x) >= std::fabs(normal.z)
                 ? 0
                 : (std::fabs(normal.y) >= std::fabs(normal.z) ? 1 : 2);
    o.pts.reserve(static_cast<std::size_t>(line.numPts()));
    for (int i = 0; i < line.numPts(); ++i) {
        const Point3& p = line.GetPt(i).p;
        o.pts.emplace_back(p[(o.axis + 1) % 3], p[(o.axis + 2) % 3]);
    }
    return o;
}

// Even-odd test of p (in 3D, flattened on the outline's axis) against the outline.
bool Inside(const Outline& o, const Point3& p) {
    const float x = p[(o.axis + 1) % 3];
    const float y = p[(o.axis + 2) % 3];
    bool in = false;
    // Counts the edges crossed by a ray from p towards larger x. The two strict height tests count
    // a corner shared by two edges correctly and skip level edges, so the division never meets a
    // zero height.
    for (std::size_t i = 0, j = o.pts.size() - 1; i < o.pts.size(); j = i++) {
        const auto& a = o.pts[i];
        const auto& b = o.pts[j];
        if ((a.second > y) != (b.second > y) &&
            x < (b.first - a.first) * (y - a.second) / (b.second - a.second) + a.first)
            in = !in;
    }
    return in;
}

// Closed lines that enclose an area: the only ones that cap or hold others.
bool Encloses(const PolyLine& line) {
    return line.IsClosed() && line.numPts() >= 3 && line.OutlineNormal().Length() > 0.0f;
}

}  // namespace

int PolyShape::MakeCap(TimeValue, MeshCapInfo& capInfo, int capType) {
    capInfo.Clear();
    capInfo.capType = capType;
    // Other cap types leave capInfo emptied, with the requested type recorded.
    if (capType != CAPTYPE_MORPH) return 0;
    for (int i = 0; i < numLines(); ++i) {
        const int firstVert = capInfo.caps.getNumVerts();
        const int firstFace = capInfo.caps.getNumFaces();
        const int faces = AppendCap(GetLine(i), capInfo.caps);
        // AppendCap may add a line's vertices and still find no triangle, so the count goes back
        // to where this line began.
        if (faces == 0) {
            capInfo.caps.setNumVerts(firstVert);  // a line with too few distinct points
            continue;
        }
        capInfo.lines.push_back({i, firstVert, capInfo.caps.getNumVerts() - firstVert, firstFace, faces});
    }
    return capInfo.lines.empty() ? 0 : 1;
}

int PolyShape::MakeCap(TimeValue t, PatchCapInfo& capInfo) {
    capInfo.Clear();
    MeshCapInfo triangles;
    if (!MakeCap(t, triangles, CAPTYPE_MORPH)) return 0;
    const Mesh& caps = triangles.caps;
    for (int v = 0; v < caps.getNumVerts(); ++v) capInfo.verts.push_back(caps.getVert(v));
    for (const MeshCapInfo::Cap& cap : triangles.lines) {
        // Taken before this cap's patches are added, so the size is the index of its first patch.
        capInfo.lines.push_back({cap.line, static_cast<int>(capInfo.patches.size()), cap.numFaces});
        for (int f = cap.firstFace; f < cap.firstFace + cap.numFaces; ++f) {
            const Face& face = caps.getFace(f);
            PatchCapInfo::Patch patch{};
            for (int k = 0; k < 3; ++k) {
                patch.corners[static_cast<std::size_t>(k)] = static_cast<int>(face.v[k]);
                const Point3& a = caps.getVert(static_cast<int>(face.v[k]));
                const Point3& b = caps.getVert(static_cast<int>(face.v[(k + 1) % 3]));
                // Handles at one and two thirds keep the edge straight. Edge k runs from corner k
                // to the next and owns handles 2k and 2k + 1; edge 2 returns to corner 0.
                patch.handles[static_cast<std::size_t>(2 * k)] = a + (b - a) / 3.0f;
                patch.handles[static_cast<std::size_t>(2 * k + 1)] = a + (b - a) * (2.0f / 3.0f);
            }
            patch.matID = face.mtlID;
            capInfo.patches.push_back(patch);
        }
    }
    return 1;
}

ShapeHierarchy& PolyShape::OrganizeCurves(TimeValue, ShapeHierarchy* hier) {
    const int n = numLines();
    // Lines that enclose nothing keep a zero normal and an empty outline, and the loops below skip
    // them as child and as parent.
    std::vector<Point3> normals(static_cast<std::size_t>(n));
    std::vector<Outline> outlines(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (!Encloses(GetLine(i))) continue;
        normals[static_cast<std::size_t>(i)] = GetLine(i).OutlineNormal();
        outlines[static_cast<std::size_t>(i)] = Flatten(GetLine(i), normals[static_cast<std::size_t>(i)]);
    }
    // parent: the smallest enclosing line that holds the line's first point
    // (lines are taken not to cross).
    std::vector<int> parent(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        if (!Encloses(GetLine(i))) continue;
        const float area = normals[static_cast<std::size_t>(i)].Length();
        float best = 0.0f;
        for (int j = 0; j < n; ++j) {
            if (j == i || !Encloses(GetLine(j))) continue;
            const float outer = normals[static_cast<std::size_t>(j)].Length();
            // Normal lengths stand in for areas. Nested squares of sides 10, 6 and 2 have lengths
            // 200, 72 and 8, so the smallest takes 72 as parent over 200. Skipping equal areas
            // keeps two identical lines from becoming each other's parent.
            if (outer <= area || (parent[static_cast<std::size_t>(i)] >= 0 && outer >= best)) continue;
            if (!Inside(outlines[static_cast<std::size_t>(j)], GetLine(i).GetPt(0).p)) continue;
            parent[static_cast<std::size_t>(i)] = j;
            best = outer;
        }
    }
    // Depths and roots; a parent is strictly larger, so the chains end.
    std::vector<int> depth(static_cast<std::size_t>(n), 0);
    std::vector<int> root(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // Climbs to the outermost ancestor, adding one to the depth for each step; a line without
        // a parent is its own root at depth 0.
        int r = i;
        while (parent[static_cast<std::size_t>(r)] >= 0) {
            r = parent[static_cast<std::size_t>(r)];
            ++depth[static_cast<std::size_t>(i)];
        }
        root[static_cast<std::size_t>(i)] = r;
    }
    ShapeHierarchy result;
    result.New(n);
    std::vector<int> entry(static_cast<std::size_t>(n), -1);
    int maxDepth = 0;
    for (int d : depth) maxDepth = std::max(maxDepth, d);
    // Going depth by depth means a parent's entry index is known before its children need it,
    // whatever order the lines come in.
    for (int d = 0; d <= maxDepth; ++d) {
        for (int i = 0; i < n; ++i) {
            if (depth[static_cast<std::size_t>(i)] != d) continue;
            const int p = parent[static_cast<std::size_t>(i)];
            entry[static_cast<std::size_t>(i)] =
                result.hier.AddEntry(i, p >= 0 ? entry[static_cast<std::size_t>(p)] : -1);
            if (d == 0) continue;
            const bool sameWay = DotProd(normals[static_cast<std::size_t>(i)],
                                         normals[static_cast<std::size_t>(root[static_cast<std::size_t>(i)])]) > 0.0f;
            // A hole at depth 1 that runs like its root is marked, as is a line at depth 2 that
            // runs against it. The bit is set by line index, not by entry index.
            if (sameWay != (d % 2 == 0)) result.reverse.Set(i);
        }
    }
    ShapeHierarchy& answer = hier ? *hier : hierarchy_;
    answer = result;
    return answer;
}

Box3 PolyShape::BoundingBox(const Matrix3* tm) const {
    Box3 box;
    // Points are transformed one by one before they join the box, which fits closer than
    // transforming a finished box would.
    for (const PolyLine& line : lines_)
        for (int k = 0; k < line.numPts(); ++k) box += tm ? line.GetPt(k).p * *tm : line.GetPt(k).p;
    return box;
}
