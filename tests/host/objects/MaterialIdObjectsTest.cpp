// The host objects that carry material IDs: the polygon-mesh, patch and
// linear-shape objects (their kinds, their conversions and their display
// through a triangle mesh), the material modifier in a pipeline, its
// parameter block and its making by class.
#include "host/foundation/Ray.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/LinearShape.h"
#include "host/objects/MaterialModifier.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/refs/IParamBlock.h"
#include "host/refs/RemapDir.h"
#include "support/MtlIdFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <typeinfo>
#include <vector>

namespace {

struct Deleter {
    void operator()(ReferenceTarget* t) const { t->DeleteThis(); }
};
template <class T>
using Owned = std::unique_ptr<T, Deleter>;

class ParamBlockTest : public ::testing::Test {
protected:
    void SetUp() override { theHold.Reset(); }
    void TearDown() override { theHold.Reset(); }
};

// A subclass of the triangle-mesh object with a class ID of its own.
class CustomMesh : public TriObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0); }
};

// The is-subclass-of query answers an object's own class and the classes it
// is derived from, and nothing else.
TEST(SubclassQueryTest, AnswersOwnAndBaseClassesOnly) {
    Owned<Object> tri(CreateNewTriObject()), custom(new CustomMesh()), poly(new PolyObject()), patch(new PatchObject()),
        spline(new SplineShape()), linear(new LinearShape()), derived(new DerivedObject());
    const Class_ID all[] = {triObjectClassID, polyObjectClassID, patchObjectClassID, splineShapeClassID,
                            linearShapeClassID};
    struct Case {
        Object* object;
        int matches;  // index into all, -1 for none
    } cases[] = {{tri.get(), 0},    {custom.get(), 0}, {poly.get(), 1},    {patch.get(), 2},
                 {spline.get(), 3}, {linear.get(), 4}, {derived.get(), -1}};
    for (const Case& c : cases) {
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(c.object->IsSubClassOf(all[k]) != 0, k == c.matches) << "case " << (&c - cases) << " class " << k;
    }
    EXPECT_TRUE(custom->IsSubClassOf(Class_ID(0x7e570001, 0)));
    EXPECT_TRUE(derived->IsSubClassOf(derived->ClassID()));
}

// The polygon mesh fans its faces into triangles with their materials and
// refuses faces it cannot hold.
TEST(PolyMeshTest, TriangulatesFacesAndRejectsBadOnes) {
    Owned<PolyObject> poly(PolyWithIDs(3, 8));
    PolyMesh& mm = poly->GetMesh();
    EXPECT_EQ(mm.NewFace({0, 1}), -1);
    EXPECT_EQ(mm.NewFace({0, 1, 9}), -1);
    EXPECT_EQ(mm.numf(), 2);
    EXPECT_THROW(mm.F(2), OutOfRangeException);
    EXPECT_THROW(mm.SetFaceMaterial(-1, 0), OutOfRangeException);
    Mesh mesh;
    mm.OutToTri(mesh);
    ASSERT_EQ(mesh.getNumFaces(), 3);
    EXPECT_EQ(mesh.getNumVerts(), 5);
    EXPECT_EQ(mesh.getFaceMtlIndex(0), 3);
    EXPECT_EQ(mesh.getFaceMtlIndex(1), 3);
    EXPECT_EQ(mesh.getFaceMtlIndex(2), 8);
    EXPECT_EQ(mesh.getFace(1).v[0], 0u);
    EXPECT_EQ(mesh.getFace(1).v[2], 3u);
}

// A patch passes through its corner points, steps into a grid of faces with
// its material, and refuses control points the mesh lacks.
TEST(PatchMeshTest, EvaluatesCornersAndStepsIntoFaces) {
    Owned<PatchObject> object(PatchWithIDs(2, 6));
    PatchMesh& patch = object->GetPatchMesh();
    EXPECT_EQ(patch.Evaluate(1, 0, 0), Point3(3, 0, 0));
    EXPECT_EQ(patch.Evaluate(1, 1, 1), Point3(6, 3, 0));
    std::array<std::uint32_t, 16> bad{};
    bad[5] = 999;
    EXPECT_EQ(patch.AddPatch(bad), -1);
    EXPECT_THROW(patch.getPatchMtlIndex(2), OutOfRangeException);
    patch.SetMeshSteps(0);
    EXPECT_EQ(patch.GetMeshSteps(), PatchMesh::kMinSteps);
    patch.SetMeshSteps(2);
    Mesh mesh;
    patch.ComputeMesh(mesh);
    ASSERT_EQ(mesh.getNumFaces(), 2 * 2 * 2 * 2);
    EXPECT_EQ(mesh.getNumVerts(), 2 * 3 * 3);
    EXPECT_EQ(mesh.getFaceMtlIndex(0), 2);
    EXPECT_EQ(mesh.getFaceMtlIndex(15), 6);
    EXPECT_EQ(mesh.getBoundingBox().Max(), Point3(6, 3, 0));
}

// Segment IDs of a poly line are those of their first points.
TEST(PolyLineTest, SegmentIDsComeFromTheirFirstPoints) {
    Owned<LinearShape> square(SquareWithIDs(1, 2, 3, 4));
    PolyLine& line = square->GetShape().GetLine(0);
    EXPECT_EQ(line.GetMatID(3), 4);
    line.SetPtMatID(3, 9);
    EXPECT_EQ(line.GetMatID(3), 9);
    EXPECT_THROW(line.GetMatID(4), OutOfRangeException);
    line.Open();
    EXPECT_THROW(line.GetMatID(3), OutOfRangeException);
    EXPECT_THROW(line.SetPtMatID(4, 0), OutOfRangeException);
}

// Each object converts to a triangle mesh that keeps its IDs, and the linear
// shape also to a spline shape with the same segment IDs.
TEST(MaterialObjectsTest, ConversionsKeepTheIDs) {
    struct Case {
        std::function<Object*()> make;
        IdSet ids;
    } cases[] = {
        {[] { return PolyWithIDs(3, 8); }, {3, 8}},
        {[] { return PatchWithIDs(2, 6); }, {2, 6}},
        {[] { return SquareWithIDs(5, 1, 1, 1); }, {5}},  // the cap takes the first segment's ID
    };
    for (Case& c : cases) {
        Owned<Object> object(c.make());
        ASSERT_TRUE(object->CanConvertToType(triObjectClassID));
        EXPECT_TRUE(object->CanConvertToType(object->ClassID()));
        EXPECT_EQ(object->ConvertToType(0, object->ClassID()), object.get());
        Object* converted = object->ConvertToType(0, triObjectClassID);
        auto* tri = dynamic_cast<TriObject*>(converted);
        ASSERT_NE(tri, nullptr);
        ASSERT_NE(converted, object.get());
        EXPECT_GT(tri->GetMesh().getNumFaces(), 0);
        EXPECT_EQ(FaceIDs(tri->GetMesh()), c.ids);
        converted->DeleteThis();
        EXPECT_EQ(object->ConvertToType(0, Class_ID(0x7e570002, 0)), nullptr);
    }
    Owned<LinearShape> square(SquareWithIDs(1, 2, 3, 4));
    Owned<Object> converted(square->ConvertToType(0, splineShapeClassID));
    auto* spline = dynamic_cast<SplineShape*>(converted.get());
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->GetShape().SplineCount(), 1);
    const Spline3D* s = spline->GetShape().GetSpline(0);
    EXPECT_TRUE(s->Closed());
    ASSERT_EQ(s->Segments(), 4);
    for (int seg = 0; seg < 4; ++seg) EXPECT_EQ(s->GetMatID(seg), seg + 1);
}

// The polygon-mesh and patch objects show, box and are hit through their
// triangle mesh, made anew once their data changed (also by assignment).
TEST(MaterialObjectsTest, MeshedObjectsFollowTheirData) {
    Owned<PolyObject> poly(PolyWithIDs(3, 8));
    EXPECT_NE(poly->GetInterface(TavloSDK::Graphics::IOBJECT_DISPLAY_INTERFACE_ID), nullptr);
    Box3 box;
    poly->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_EQ(box.Max(), Point3(2, 1, 0));
    EXPECT_EQ(FaceIDs(poly->GetTriMesh()), (IdSet{3, 8}));
    poly->GetMesh().SetFaceMaterial(1, 4);
    EXPECT_EQ(FaceIDs(poly->GetTriMesh()), (IdSet{3, 4}));
    Owned<PolyObject> other(PolyWithIDs(7, 7));
    poly->GetMesh() = other->GetMesh();
    EXPECT_EQ(FaceIDs(poly->GetTriMesh()), (IdSet{7}));

    Ray down;
    down.p = Point3(1.5f, 0.25f, 5);
    down.dir = Point3(0, 0, -1);
    float at = 0;
    Point3 normal;
    EXPECT_EQ(poly->IntersectRay(0, down, at, normal), 1);
    EXPECT_FLOAT_EQ(at, 5.0f);
    poly->GetMesh().Clear();
    EXPECT_EQ(poly->IntersectRay(0, down, at, normal), 0);
}

// Both kinds of meshed object answer their own class and names, and a clone
// is of the same kind with the same data.
TEST(MaterialObjectsTest, MeshedObjectsNameAndCloneTheirOwnKind) {
    struct Case {
        Owned<MeshedObject> object;
        Class_ID id;
        const wchar_t* className;
        const wchar_t* objectName;
    };
    Case cases[] = {{Owned<MeshedObject>(PolyWithIDs(3, 8)), polyObjectClassID, L"PolyObject", L"Poly"},
                    {Owned<MeshedObject>(PatchWithIDs(2, 6)), patchObjectClassID, L"PatchObject", L"Patch"}};
    for (Case& c : cases) {
        EXPECT_EQ(c.object->ClassID(), c.id);
        WStr name;
        c.object->GetClassName(name);
        EXPECT_EQ(name.str(), c.className);
        EXPECT_STREQ(c.object->GetObjectName(), c.objectName);
        Owned<ReferenceTarget> copy(CloneRefHierarchy(c.object.get()));
        auto* clone = dynamic_cast<MeshedObject*>(copy.get());
        ASSERT_NE(clone, nullptr) << name.str();
        EXPECT_EQ(clone->ClassID(), c.id);
        EXPECT_EQ(typeid(*clone), typeid(*c.object));
        EXPECT_TRUE(clone->GetTriMesh() == c.object->GetTriMesh()) << name.str();
    }
}

// The material modifier gives every kind of object flowing through it its
// ID, and leaves the base object as it was.
TEST(MaterialModifierTest, GivesEveryKindItsID) {
    struct Case {
        const char* name;
        std::function<Object*()> make;
    } cases[] = {
        {"mesh", [] { return MeshWithIDs({1, 2, 3}); }},      {"poly", [] { return PolyWithIDs(3, 8); }},
        {"patch", [] { return PatchWithIDs(2, 6); }},         {"spline", [] { return SplineWithIDs(1, 2, 3, 4); }},
        {"linear", [] { return SquareWithIDs(1, 2, 3, 4); }},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* base = c.make();
        const IdSet before = EvaluatedIDs(base);
        Owned<DerivedObject> derived(CreateDerivedObject(base));
        auto* mod = new MaterialModifier();
        ASSERT_TRUE(derived->AddModifier(mod));
        EXPECT_EQ(mod->GetMtlID(0), 0);
        EXPECT_EQ(EvaluatedIDs(derived.get()), IdSet{0});
        mod->SetMtlID(0, 12);
        Object* result = derived->Eval(0).obj;
        ASSERT_NE(result, base);
        EXPECT_EQ(result->ClassID(), base->ClassID());
        EXPECT_EQ(EvaluatedIDs(derived.get()), IdSet{12});
        EXPECT_EQ(EvaluatedIDs(base), before);
    }
}

// An object the modifier knows no kind of is converted to a triangle mesh
// when it can be, and passes unchanged when it cannot.
TEST(MaterialModifierTest, ConvertsOrPassesOtherObjects) {
    auto* other = new SelfReportingObject({4});
    Owned<DerivedObject> derived(CreateDerivedObject(other));
    auto* mod = new MaterialModifier();
    derived->AddModifier(mod);
    mod->SetMtlID(0, 3);
    EXPECT_EQ(derived->Eval(0).obj, other);
}

// CreateInstance makes the modifier by its class, with its parameter block
// holding ID 0 plus 1; an unknown class makes nothing.
TEST(MaterialModifierTest, MadeByClass) {
    Owned<ReferenceTarget> made(static_cast<ReferenceTarget*>(CreateInstance(OSM_CLASS_ID, materialModifierClassID)));
    auto* mod = dynamic_cast<MaterialModifier*>(made.get());
    ASSERT_NE(mod, nullptr);
    EXPECT_EQ(mod->ClassID(), Class_ID(0x000F8612, 0));
    IParamBlock* block = mod->GetParamBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->GetParameterType(0), TYPE_INT);
    int value = -1;
    Interval valid = FOREVER;
    EXPECT_TRUE(block->GetValue(0, 0, value, valid));
    EXPECT_EQ(value, 1);
    EXPECT_EQ(CreateInstance(OSM_CLASS_ID, Class_ID(0x7e570003, 0)), nullptr);
    EXPECT_EQ(CreateInstance(GEOMOBJECT_CLASS_ID, materialModifierClassID), nullptr);
}

// A parameter change inside the hold is undone and redone and tells the
// dependents each time; indices outside the block change nothing.
TEST_F(ParamBlockTest, ChangesAreUndoable) {
    auto* base = MeshWithIDs({1});
    Owned<DerivedObject> derived(CreateDerivedObject(base));
    auto* mod = new MaterialModifier();
    derived->AddModifier(mod);
    theHold.Begin();
    mod->SetMtlID(0, 5);
    theHold.Accept(L"Material");
    EXPECT_EQ(EvaluatedIDs(derived.get()), IdSet{5});
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(mod->GetMtlID(0), 0);
    EXPECT_EQ(EvaluatedIDs(derived.get()), IdSet{0});
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(EvaluatedIDs(derived.get()), IdSet{5});

    IParamBlock* block = mod->GetParamBlock();
    int value = 0;
    float f = 0;
    Interval valid = FOREVER;
    EXPECT_FALSE(block->SetValue(1, 0, 3));
    EXPECT_FALSE(block->GetValue(-1, 0, value, valid));
    EXPECT_TRUE(block->SetValue(0, 0, 7.9f));
    EXPECT_TRUE(block->GetValue(0, 0, f, valid));
    EXPECT_EQ(f, 7.0f);  // an integer parameter keeps whole numbers
}

// Floats read or stored as integers never leave the int range, whatever a
// file or a caller gives; the material modifier reads any stored ID.
TEST(ParamBlockConversionTest, FloatsBecomeIntsInRange) {
    ParamBlockDesc floats;
    floats.type = TYPE_FLOAT;
    const struct {
        float f;
        int i;
    } cases[] = {{1e30f, std::numeric_limits<int>::max()},
                 {-1e30f, std::numeric_limits<int>::min()},
                 {std::numeric_limits<float>::quiet_NaN(), 0},
                 {7.9f, 7},
                 {-7.9f, -7}};
    Interval valid = FOREVER;
    for (const auto& c : cases) {
        Owned<IParamBlock> block(new IParamBlock(&floats, 1));
        ASSERT_TRUE(block->SetValue(0, 0, c.f));
        int value = 12345;
        ASSERT_TRUE(block->GetValue(0, 0, value, valid));
        EXPECT_EQ(value, c.i) << c.f;
        ParamBlockDesc ints;
        ints.type = TYPE_INT;
        Owned<IParamBlock> intBlock(new IParamBlock(&ints, 1));
        ASSERT_TRUE(intBlock->SetValue(0, 0, c.f));
        ASSERT_TRUE(intBlock->GetValue(0, 0, value, valid));
        EXPECT_EQ(value, c.i) << c.f;
    }
    MaterialModifier mod;
    mod.GetParamBlock()->SetValue(0, 0, std::numeric_limits<int>::min());
    EXPECT_EQ(mod.GetMtlID(0), MtlID(0xFFFF));
}

// A derived object made without an object takes one later.
TEST(CreateDerivedObjectTest, TakesItsBaseLater) {
    Owned<DerivedObject> derived(CreateDerivedObject());
    EXPECT_EQ(derived->GetObjRef(), nullptr);
    EXPECT_EQ(derived->Eval(0).obj, nullptr);
    TriObject* box = CreateBoxObject(1, 1, 1);
    ASSERT_TRUE(derived->ReferenceObject(box));
    EXPECT_EQ(derived->FindBaseObject(), box);
    EXPECT_EQ(derived->Eval(0).obj, box);
}

}  // namespace
