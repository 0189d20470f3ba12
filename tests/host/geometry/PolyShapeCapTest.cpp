#include "host/geometry/MeshCapInfo.h"
#include "host/geometry/PatchCapInfo.h"
#include "host/geometry/PolyShape.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A closed square line of side s about (cx, cy) in the z = 0 plane, counter-
// clockwise seen from +z unless clockwise is set.
void AddSquare(PolyShape& shape, float cx, float cy, float s, bool clockwise = false, MtlID mat = 0) {
    PolyLine& line = shape.NewLine();
    const float h = s / 2;
    const Point3 corners[4] = {{cx - h, cy - h, 0}, {cx + h, cy - h, 0}, {cx + h, cy + h, 0}, {cx - h, cy + h, 0}};
    for (int i = 0; i < 4; ++i) line.Append(PolyPt(corners[clockwise ? 3 - i : i], mat));
    line.Close();
}

void AddOpenLine(PolyShape& shape) {
    PolyLine& line = shape.NewLine();
    line.Append(PolyPt(Point3(0, 0, 0)));
    line.Append(PolyPt(Point3(1, 0, 0)));
}

// Each closed line's cap is worked out once; a later cap places it anywhere,
// facing either way. Open lines and too few points give nothing.
TEST(PolyShapeCapTest, MeshCapKeepsEachLinesTriangles) {
    PolyShape shape;
    AddSquare(shape, 0, 0, 2, false, 3);
    AddOpenLine(shape);
    AddSquare(shape, 10, 0, 2);
    MeshCapInfo info;
    ASSERT_EQ(shape.MakeCap(0, info, CAPTYPE_MORPH), 1);
    ASSERT_EQ(info.lines.size(), 2u);
    EXPECT_EQ(info.lines[0].line, 0);
    EXPECT_EQ(info.lines[1].line, 2);
    EXPECT_EQ(info.lines[0].numFaces, 2);
    EXPECT_EQ(info.lines[1].firstVert, info.lines[0].numVerts);
    EXPECT_EQ(info.caps.getFaceMtlIndex(0), 3);
    EXPECT_GT(info.caps.getFaceNormal(0).z, 0.0f);

    Mesh mesh;
    EXPECT_EQ(info.AppendTo(mesh, TransMatrix(Point3(0, 0, 5))), 4);
    EXPECT_EQ(mesh.getNumVerts(), 8);
    EXPECT_FLOAT_EQ(mesh.getVert(0).z, 5.0f);
    EXPECT_EQ(info.AppendTo(mesh, Matrix3(), true), 4);  // the far end looks down
    EXPECT_LT(mesh.getFaceNormal(4).z, 0.0f);

    // A cap of nothing, or of a type the host does not make, answers 0 and
    // leaves the information empty.
    PolyShape open;
    AddOpenLine(open);
    EXPECT_EQ(open.MakeCap(0, info, CAPTYPE_MORPH), 0);
    EXPECT_TRUE(info.lines.empty());
    EXPECT_EQ(shape.MakeCap(0, info, CAPTYPE_GRID), 0);
    EXPECT_EQ(info.caps.getNumFaces(), 0);
}

// A patch cap has one straight-edged triangular patch per cap triangle, its
// handles a third of the way along each edge.
TEST(PolyShapeCapTest, PatchCapHasStraightEdgedPatches) {
    PolyShape shape;
    AddSquare(shape, 0, 0, 3);
    PatchCapInfo info;
    ASSERT_EQ(shape.MakeCap(0, info), 1);
    ASSERT_EQ(info.patches.size(), 2u);
    ASSERT_EQ(info.lines.size(), 1u);
    EXPECT_EQ(info.lines[0].numPatches, 2);
    const PatchCapInfo::Patch& patch = info.patches[0];
    const Point3 a = info.verts[static_cast<std::size_t>(patch.corners[0])];
    const Point3 b = info.verts[static_cast<std::size_t>(patch.corners[1])];
    EXPECT_TRUE(patch.handles[0].Equals(a + (b - a) / 3.0f));
    EXPECT_TRUE(patch.handles[1].Equals(a + (b - a) * (2.0f / 3.0f)));

    PolyShape open;
    AddOpenLine(open);
    EXPECT_EQ(open.MakeCap(0, info), 0);
    EXPECT_TRUE(info.patches.empty());
}

// Lines nest under the smallest closed line holding them; holes that run
// like their outline, and islands that run against it, are marked reversed.
TEST(PolyShapeCapTest, OrganizeCurvesFindsNestingAndDirection) {
    PolyShape shape;
    AddSquare(shape, 0, 0, 10);       // 0: outline
    AddSquare(shape, 0, 0, 6, true);  // 1: hole, already running the other way
    AddSquare(shape, 0, 0, 2);        // 2: island in the hole, running like 0
    AddSquare(shape, 20, 0, 4);       // 3: another outline
    AddSquare(shape, 20, 0, 1);       // 4: hole of 3 running the same way: reversed
    AddOpenLine(shape);               // 5: open, at the top
    ShapeHierarchy& h = shape.OrganizeCurves(0);
    ASSERT_EQ(h.hier.Count(), 6);
    std::vector<int> parentLine(6, -2);
    for (int e = 0; e < h.hier.Count(); ++e) {
        const int parent = h.hier.GetParent(e);
        EXPECT_LT(parent, e);  // parents come first
        parentLine[static_cast<std::size_t>(h.hier.GetData(e))] = parent < 0 ? -1 : h.hier.GetData(parent);
    }
    EXPECT_EQ(parentLine, (std::vector<int>{-1, 0, 1, -1, 3, -1}));
    for (int line : {0, 1, 2, 3, 5}) EXPECT_FALSE(h.reverse[line]) << line;
    EXPECT_TRUE(h.reverse[4]);

    // Given a hierarchy, it is filled and answered.
    ShapeHierarchy mine;
    EXPECT_EQ(&shape.OrganizeCurves(0, &mine), &mine);
    EXPECT_EQ(mine.hier.Count(), 6);
}

}  // namespace
