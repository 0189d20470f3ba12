// The host mesh: checked access, caches, ray hits, mapping and the
// combination of two meshes.
#include "host/foundation/Exceptions.h"
#include "host/geometry/Mesh.h"
#include "host/objects/Primitives.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

namespace {

// One triangle in the plane z = height, facing +z, material mat.
Mesh Triangle(float height = 0.0f, MtlID mat = 0) {
    Mesh m;
    // The counts come before the contents, because access by index is checked against them. The
    // corners 0, 1, 2 run counter-clockwise seen from +z, which gives the +z normal.
    m.setNumVerts(3);
    m.setVert(0, Point3(0, 0, height));
    m.setVert(1, Point3(1, 0, height));
    m.setVert(2, Point3(0, 1, height));
    m.setNumFaces(1);
    m.setFaceVerts(0, 0, 1, 2);
    m.setFaceMtlIndex(0, mat);
    return m;
}

}  // namespace

// Two kinds of failure are kept apart: an index outside the mesh throws, while a negative count
// returns false and leaves the counts at 3 and 1.
TEST(MeshTest, AccessOutsideTheMeshThrowsAndNegativeCountsChangeNothing) {
    Mesh m = Triangle();
    EXPECT_THROW(m.getVert(3), OutOfRangeException);
    EXPECT_THROW(m.setVert(-1, Point3()), OutOfRangeException);
    EXPECT_THROW(m.getFace(1), OutOfRangeException);
    EXPECT_THROW(m.getFaceMtlIndex(1), OutOfRangeException);
    EXPECT_THROW(m.getTVFace(0), OutOfRangeException);  // no mapping channel yet
    EXPECT_FALSE(m.setNumVerts(-2));
    EXPECT_FALSE(m.setNumFaces(-1));
    EXPECT_EQ(m.getNumVerts(), 3);
    EXPECT_EQ(m.getNumFaces(), 1);
}

TEST(MeshTest, ResizingKeepsWhatFitsAndNewEntriesStartPlain) {
    Mesh m = Triangle(2.0f, 7);
    m.setNumVerts(4);
    m.setNumFaces(2);
    EXPECT_EQ(m.getVert(2), Point3(0, 1, 2));
    EXPECT_EQ(m.getVert(3), Point3());
    EXPECT_EQ(m.getFaceMtlIndex(0), 7);
    EXPECT_EQ(m.getFace(1), Face());
}

// Normals and bounds are read before and after a change, so a value kept from the first read would
// be caught. Moving vertex 1 to x = 5 must stretch the box, and swapping two corners must turn the
// normal over.
TEST(MeshTest, CachesFollowChanges) {
    Mesh m = Triangle();
    EXPECT_TRUE(m.getFaceNormal(0).Equals(Point3(0, 0, 1)));
    EXPECT_EQ(m.getBoundingBox().pmax, Point3(1, 1, 0));
    m.setVert(1, Point3(5, 0, 0));
    EXPECT_EQ(m.getBoundingBox().pmax, Point3(5, 1, 0));
    m.setFaceVerts(0, 0, 2, 1);  // reversed winding
    EXPECT_TRUE(m.getFaceNormal(0).Equals(Point3(0, 0, -1)));
    const Matrix3 up = TransMatrix(Point3(0, 0, 3));
    // The optional matrix applies to the returned box only as an argument; the triangle at z = 0
    // then has its minimum at z = 3.
    EXPECT_EQ(m.getBoundingBox(&up).pmin, Point3(0, 0, 3));
    EXPECT_TRUE(Mesh().getBoundingBox().IsEmpty());
}

TEST(MeshTest, FreeAllAndClearBothEmptyTheMesh) {
    Mesh a = Triangle(), b = Triangle();
    // Gives FreeAll texture vertices to release besides the geometry.
    a.setNumTVerts(3);
    a.FreeAll();
    b.Clear();
    for (const Mesh* m : {&a, &b}) {
        EXPECT_EQ(m->getNumVerts(), 0);
        EXPECT_EQ(m->getNumFaces(), 0);
        EXPECT_FALSE(m->mapSupport());
        EXPECT_EQ(*m, Mesh());
    }
}

TEST(MeshTest, RayHitsTheNearestFaceFromEitherSide) {
    Mesh m = Triangle(0.0f);
    // The nearer face is appended last, so taking the first hit in face order would give 10
    // instead of 10 - 4 = 6.
    m.Append(Triangle(4.0f));
    float at = -1.0f;
    Point3 n;
    ASSERT_EQ(m.IntersectRay(RayDown(Point3(0.25f, 0.25f, 10.0f)), at, n), 1);
    EXPECT_FLOAT_EQ(at, 6.0f);  // the face at z = 4 comes first
    EXPECT_TRUE(n.Equals(Point3(0, 0, 1)));

    Ray up = RayDown(Point3(0.25f, 0.25f, -3.0f));
    up.dir = Point3(0, 0, 1);
    ASSERT_EQ(m.IntersectRay(up, at, n), 1);  // the back of the face at z = 0
    EXPECT_FLOAT_EQ(at, 3.0f);
    // The normal is the face's own and is not turned towards the ray, so a hit from behind still
    // reports +z.
    EXPECT_TRUE(n.Equals(Point3(0, 0, 1)));
}

TEST(MeshTest, RayMissLeavesDistanceAndNormalAlone) {
    Mesh m = Triangle();
    // Distance and normal start with recognisable values, so that any write on a miss shows. The
    // first ray passes at x + y = 1.8, beyond the slanted edge where x + y = 1.
    float at = 42.0f;
    Point3 n(1, 2, 3);
    EXPECT_EQ(m.IntersectRay(RayDown(Point3(0.9f, 0.9f, 10.0f)), at, n), 0);  // beside the triangle
    Ray away = RayDown(Point3(0.25f, 0.25f, 10.0f));
    away.dir = Point3(0, 0, 1);  // the face lies behind the ray
    EXPECT_EQ(m.IntersectRay(away, at, n), 0);
    EXPECT_EQ(at, 42.0f);
    EXPECT_EQ(n, Point3(1, 2, 3));
}

TEST(MeshTest, RayIgnoresFacesNamingMissingVertices) {
    Mesh m = Triangle();
    // A face may be stored with a vertex index the mesh does not have. Such a face is skipped by
    // the ray test and gets a zero normal, where getVert(9) would throw.
    m.setFaceVerts(0, 0, 1, 9);
    float at = 0.0f;
    Point3 n;
    EXPECT_EQ(m.IntersectRay(RayDown(Point3(0.1f, 0.1f, 10.0f)), at, n), 0);
    EXPECT_EQ(m.getFaceNormal(0), Point3());
}

// The second mesh's vertices follow the first's three, so its corners 0, 1, 2 become 3, 4, 5. A
// null matrix leaves that side where it is; vertex 4 is the second mesh's vertex 1, moved from x =
// 1 to 11.
TEST(MeshTest, CombineKeepsOrderShiftsIndicesAndTransforms) {
    Mesh first = Triangle(0.0f, 3), second = Triangle(0.0f, 5), result;
    const Matrix3 move = TransMatrix(Point3(10, 0, 0));
    CombineMeshes(result, first, second, nullptr, &move, 0);
    ASSERT_EQ(result.getNumVerts(), 6);
    ASSERT_EQ(result.getNumFaces(), 2);
    EXPECT_EQ(result.getVert(1), Point3(1, 0, 0));
    EXPECT_EQ(result.getVert(4), Point3(11, 0, 0));
    EXPECT_EQ(result.getFace(1).v[0], 3u);
    EXPECT_EQ(result.getFace(1).v[2], 5u);
    EXPECT_EQ(result.getFaceMtlIndex(0), 3);
    EXPECT_EQ(result.getFaceMtlIndex(1), 5);
    EXPECT_TRUE(result.getFaceNormal(1).Equals(Point3(0, 0, 1)));
}

TEST(MeshTest, CombineFlagsReverseOneSide) {
    const Mesh tri = Triangle();
    for (int flags : {COMBINE_FLIP_FIRST, COMBINE_FLIP_SECOND}) {
        Mesh result;
        CombineMeshes(result, tri, tri, nullptr, nullptr, flags);
        // With one triangle a side, face 0 comes from the first mesh and face 1 from the second.
        const int flipped = flags == COMBINE_FLIP_FIRST ? 0 : 1;
        EXPECT_TRUE(result.getFaceNormal(flipped).Equals(Point3(0, 0, -1)));
        EXPECT_TRUE(result.getFaceNormal(1 - flipped).Equals(Point3(0, 0, 1)));
    }
}

// The result is also both inputs, so they must be read in full before it is overwritten. Clearing
// the result first would leave nothing to combine instead of 6 vertices.
TEST(MeshTest, CombineIntoOneOfItsInputs) {
    Mesh m = Triangle();
    CombineMeshes(m, m, m);
    EXPECT_EQ(m.getNumVerts(), 6);
    EXPECT_EQ(m.getFace(1).v[0], 3u);
}

TEST(MeshTest, CombineGivesTheSideWithoutMappingOneSharedTextureVertex) {
    Mesh mapped = Triangle();
    mapped.ApplyUVWMap(MAP_PLANAR, 1, 1, 1, 0, 0, 0, 0, Matrix3());
    const Mesh plain = Triangle();

    Mesh result;
    CombineMeshes(result, plain, mapped);
    ASSERT_TRUE(result.mapSupport());
    // Three texture vertices from the mapped side plus the shared one. The shared one takes the
    // place of the unmapped side: index 0 when that side is first, index 3 when it is second.
    ASSERT_EQ(result.getNumTVerts(), 4);
    EXPECT_EQ(result.getTVFace(0), TVFace());  // all on texture vertex 0
    EXPECT_EQ(result.getTVFace(1).t[1], 2u);   // the mapped side's own, shifted by one
    // This is the mapped triangle's texture vertex 1: the planar map adds 0.5 to x and y, so (1,
    // 0) becomes (1.5, 0.5).
    EXPECT_TRUE(result.getTVert(2).Equals(Point3(1.5f, 0.5f, 0)));

    CombineMeshes(result, mapped, plain);
    ASSERT_EQ(result.getNumTVerts(), 4);
    EXPECT_EQ(result.getTVFace(1).t[0], 3u);
    EXPECT_EQ(result.getTVFace(1).t[2], 3u);
}

TEST(MeshTest, AppendingInTurnEqualsCombiningInTurn) {
    Mesh box;
    BuildBoxMesh(box, 2, 3, 4);
    Mesh mapped = Triangle(1.0f, 9);
    mapped.ApplyUVWMap(MAP_CYLINDRICAL, 2, 1, 1, 1, 0, 0, 0, Matrix3());
    // Parts and matrices are paired by index, so both lists need the same length. The same meshes
    // come twice under different matrices, so a transform that leaked into a source would show.
    const std::vector<const Mesh*> parts = {&box, &mapped, &box, &mapped};
    const std::vector<Matrix3> tms = {Matrix3(), TransMatrix(Point3(1, 2, 3)), RotateZMatrix(0.5f),
                                      ScaleMatrix(Point3(2, 2, 2))};
    Mesh appended;
    for (std::size_t i = 0; i < parts.size(); ++i) appended.Append(*parts[i], &tms[i]);
    EXPECT_EQ(appended, PairwiseCombination(parts, tms));
}

TEST(MeshTest, PlanarMappingTilesFlipsAndSwaps) {
    Mesh m = Triangle();
    m.ApplyUVWMap(MAP_PLANAR, 2.0f, 3.0f, 1.0f, 1, 0, 0, 0, Matrix3());
    ASSERT_EQ(m.getNumTVerts(), 3);
    // Vertex 1 at (1, 0): u = 1.5 flipped to -0.5, tiled by 2; v = 0.5 tiled by 3.
    EXPECT_TRUE(m.getTVert(1).Equals(Point3(-1.0f, 1.5f, 0)));
    EXPECT_EQ(m.getTVFace(0).t[2], 2u);
    // Mapping again starts from the vertices, not from the earlier coordinates, so the tiling and
    // flip are gone. With only the swap on, (1.5, 0.5) becomes (0.5, 1.5).
    m.ApplyUVWMap(MAP_PLANAR, 1, 1, 1, 0, 0, 0, 1, Matrix3());
    EXPECT_TRUE(m.getTVert(1).Equals(Point3(0.5f, 1.5f, 0)));
}

TEST(MeshTest, CopiesAreIndependentValues) {
    Mesh a = Triangle(0.0f, 1);
    // The normal is computed before copying, so the copies start from a mesh that already has one
    // and a stale or shared value would show below.
    EXPECT_TRUE(a.getFaceNormal(0).Equals(Point3(0, 0, 1)));  // a cache in the shared storage
    struct Change {
        const char* what;
        void (*apply)(Mesh&);
    };
    // Each entry must leave the mesh unequal to the starting triangle, since the loop checks for
    // that; a new modifying method can be covered by adding a row.
    const Change changes[] = {
        {"setVert", [](Mesh& m) { m.setVert(1, Point3(0, -1, 0)); }},
        {"setFaceVerts", [](Mesh& m) { m.setFaceVerts(0, 0, 2, 1); }},
        {"setFaceMtlIndex", [](Mesh& m) { m.setFaceMtlIndex(0, 5); }},
        {"setNumVerts", [](Mesh& m) { m.setNumVerts(1); }},
        {"Append", [](Mesh& m) { m.Append(m, nullptr, true); }},
        {"ApplyUVWMap", [](Mesh& m) { m.ApplyUVWMap(MAP_PLANAR, 1, 1, 1, 0, 0, 0, 0, Matrix3()); }},
        {"Clear", [](Mesh& m) { m.Clear(); }},
        {"FreeAll", [](Mesh& m) { m.FreeAll(); }},
    };
    const Mesh original = a;
    for (const Change& c : changes) {
        Mesh b = a;
        c.apply(b);
        // A write that went through to storage still shared with a would change both meshes and
        // leave them equal.
        EXPECT_NE(b, a) << c.what;
        EXPECT_EQ(a, original) << c.what;
        EXPECT_TRUE(a.getFaceNormal(0).Equals(Point3(0, 0, 1))) << c.what;
        EXPECT_FALSE(a.mapSupport()) << c.what;
    }
    Mesh reversed = a;
    reversed.setFaceVerts(0, 0, 2, 1);
    EXPECT_TRUE(reversed.getFaceNormal(0).Equals(Point3(0, 0, -1)));
    Mesh moved = std::move(reversed);
    EXPECT_EQ(moved.getNumFaces(), 1);
    reversed = a;  // a moved-from mesh takes a new value
    EXPECT_EQ(reversed, a);
}
