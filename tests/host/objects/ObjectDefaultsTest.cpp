// What host objects answer by default, and the triangle-mesh object.
#include "host/foundation/Ray.h"
#include "host/objects/Primitives.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/RemapDir.h"
#include "host/viewport/View.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

namespace {

// A plug-in's geometric object that is not a mesh itself but converts to one:
// a single triangle of the given size.
class Wedge : public GeomObject {
public:
    explicit Wedge(float size) : size_(size) {}
    Class_ID ClassID() override { return Class_ID(0x77, 0x1); }
    // Both classes this object can answer as are listed here: the mesh, which ConvertToType
    // builds, and its own class, which is passed on to the base class.
    int CanConvertToType(Class_ID obtype) override { return obtype == triObjectClassID || obtype == ClassID(); }
    Object* ConvertToType(TimeValue t, Class_ID obtype) override {
        // Only the mesh class is built here. A request for any other class goes to the base
        // class's conversion.
        if (obtype != triObjectClassID) return GeomObject::ConvertToType(t, obtype);
        // Each call makes a new mesh object, so two conversions never share one and this object
        // stays as it was.
        TriObject* tri = CreateNewTriObject();
        tri->mesh.setNumVerts(3);
        tri->mesh.setVert(1, Point3(size_, 0, 0));
        tri->mesh.setVert(2, Point3(0, size_, 0));
        tri->mesh.setNumFaces(1);
        tri->mesh.setFaceVerts(0, 0, 1, 2);
        return tri;
    }

private:
    float size_;
};

class ObjectDefaultsTest : public GeometryTest {};

}  // namespace

// Checks the answers an object gives when it overrides nothing but its class and its conversions.
TEST_F(ObjectDefaultsTest, AnObjectEvaluatesToItselfAndIsValidOverItsChannels) {
    Wedge wedge(1.0f);
    EXPECT_EQ(wedge.Eval(7).obj, &wedge);
    EXPECT_EQ(wedge.ObjectValidity(0), FOREVER);
    wedge.SetChannelValidity(TOPO_CHAN_NUM, Interval(-5, 20));
    wedge.SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 30));
    wedge.SetChannelValidity(9, Interval(1, 1));  // no such channel
    // The object is valid where all its channels are: -5 to 20 and 0 to 30 overlap in 0 to 20. Had
    // the unknown channel 9 been taken in, its interval of 1 to 1 would have narrowed this.
    EXPECT_EQ(wedge.ObjectValidity(3), Interval(0, 20));
    EXPECT_EQ(wedge.ChannelValidity(0, 9), FOREVER);
    EXPECT_EQ(wedge.NumPipeBranches(), 0);
    EXPECT_EQ(wedge.GetPipeBranch(0), nullptr);
    Ray ray;
    float at = 0;
    Point3 n;
    EXPECT_EQ(wedge.IntersectRay(0, ray, at, n), 0);
}

TEST_F(ObjectDefaultsTest, AnObjectConvertsToItsOwnClassOnly) {
    // Only ClassID is overridden, so every other answer below comes from Object itself.
    struct Plain : Object {
        Class_ID ClassID() override { return Class_ID(0x42, 0); }
    } plain;
    EXPECT_EQ(plain.CanConvertToType(Class_ID(0x42, 0)), 1);
    EXPECT_EQ(plain.ConvertToType(0, Class_ID(0x42, 0)), &plain);
    EXPECT_EQ(plain.CanConvertToType(triObjectClassID), 0);
    EXPECT_EQ(plain.ConvertToType(0, triObjectClassID), nullptr);
    EXPECT_EQ(plain.IsRenderable(), 0);
    EXPECT_EQ(plain.PreferredCollapseType(), Class_ID(0, 0));
    Tab<Class_ID> ids;
    Tab<WStr*> names;
    plain.GetCollapseTypes(ids, names);
    EXPECT_EQ(ids.Count(), 0);
}

// Runs the same check on a mesh and a shape, each of which offers exactly one class to collapse
// to, its own.
TEST_F(ObjectDefaultsTest, CollapseTypesNameThePreferredClass) {
    struct Case {
        Object* object;
        Class_ID id;
        const wchar_t* name;
    };
    TriObject* box = CreateBoxObject(1, 1, 1);
    SplineShape* circle = CreateCircleShape(1);
    for (const Case& c :
         {Case{box, triObjectClassID, L"Triangle Mesh"}, Case{circle, splineShapeClassID, L"Spline Shape"}}) {
        Tab<Class_ID> ids;
        Tab<WStr*> names;
        c.object->GetCollapseTypes(ids, names);
        ASSERT_EQ(ids.Count(), 1);
        EXPECT_EQ(ids[0], c.id);
        EXPECT_EQ(*names[0], c.name);
        // The table holds plain pointers, and the caller owns the name strings, so they must be
        // deleted here.
        delete names[0];
    }
    box->DeleteMe();
    circle->DeleteMe();
}

TEST_F(ObjectDefaultsTest, GeometryRendersAsItsMeshConversion) {
    Wedge wedge(2.0f);
    View view;
    BOOL needDelete = 0;
    Mesh* mesh = wedge.GetRenderMesh(0, nullptr, view, needDelete);
    ASSERT_NE(mesh, nullptr);
    // A set flag hands the mesh over to the caller. This one was made by converting the wedge, so
    // it is deleted below.
    EXPECT_EQ(needDelete, 1);
    // The wedge's size of 2 places vertex 1 at x = 2, which shows that the mesh came from its own
    // conversion.
    EXPECT_EQ(mesh->getVert(1), Point3(2, 0, 0));
    delete mesh;
    EXPECT_EQ(wedge.IsRenderable(), 1);

    // Adds no conversion to a mesh, so there is nothing to render.
    struct Unmeshable : GeomObject {
    } none;
    // The call above left the flag at 1. It is cleared so that the check below shows that a failed
    // call hands nothing over.
    needDelete = 0;
    EXPECT_EQ(none.GetRenderMesh(0, nullptr, view, needDelete), nullptr);
    EXPECT_EQ(needDelete, 0);
}

TEST_F(ObjectDefaultsTest, ShapesRenderOnlyWithRenderingSettingsThatSaySo) {
    SplineShape* shape = CreateRectangleShape(1, 1);
    EXPECT_EQ(shape->IsRenderable(), 0);
    // A shape has no rendering settings until they are made, and so does not render before this
    // line.
    shape->MakeRenderParams()->renderable = true;
    EXPECT_EQ(shape->IsRenderable(), 1);
    EXPECT_EQ(shape->AttachShape(0, nullptr, nullptr), 0);
    shape->SetGenUVW(1);
    EXPECT_EQ(shape->HasUVW(), 1);
    EXPECT_TRUE(shape->GetGenUVs());
    shape->DeleteMe();
}

TEST_F(ObjectDefaultsTest, ATriangleMeshObjectIsItsMesh) {
    TriObject* box = CreateBoxObject(2, 2, 2);
    EXPECT_EQ(box->ConvertToType(0, triObjectClassID), box);
    EXPECT_EQ(box->ConvertToType(0, splineShapeClassID), nullptr);
    EXPECT_EQ(box->CanConvertToType(splineShapeClassID), 0);
    View view;
    // Starts at 1 so that the check below proves the call clears it. The mesh returned is the
    // object's own member, and deleting it would break the object.
    BOOL needDelete = 1;
    EXPECT_EQ(box->GetRenderMesh(0, nullptr, view, needDelete), &box->mesh);
    EXPECT_EQ(needDelete, 0);

    Ray ray = RayDown(Point3(0, 0, 10));
    float at = 0;
    Point3 n;
    ASSERT_EQ(box->IntersectRay(0, ray, at, n), 1);
    // The box stands on z = 0 with its top at z = 2, so a ray going down from z = 10 travels 8
    // units.
    EXPECT_FLOAT_EQ(at, 8.0f);
    EXPECT_TRUE(n.Equals(Point3(0, 0, 1)));
    box->DeleteMe();
}

TEST_F(ObjectDefaultsTest, MappingATriangleMeshTellsItsDependents) {
    TriObject* box = CreateBoxObject(2, 2, 2);
    ChangeWatcher listener(box);
    EXPECT_EQ(box->IsMappable(), 1);
    EXPECT_EQ(box->HasUVW(), 0);
    box->ApplyUVWMap(MAP_PLANAR, 1, 1, 1, 0, 0, 0, 0, Matrix3(), 2);  // only channel 1 exists
    // A refused mapping must leave the dependents untold.
    EXPECT_EQ(listener.parts, 0u);
    box->ApplyUVWMap(MAP_PLANAR, 1, 1, 1, 0, 0, 0, 0, Matrix3(), 1);
    EXPECT_EQ(box->HasUVW(), 1);
    // One texture vertex for each of the box's 8 corners.
    EXPECT_EQ(box->mesh.getNumTVerts(), 8);
    EXPECT_EQ(listener.parts, PART_TEXMAP);
    box->DeleteMe();
}

TEST_F(ObjectDefaultsTest, ClonesCopyMeshShapeAndValidity) {
    TriObject* box = CreateBoxObject(1, 2, 3);
    box->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 4));
    SplineShape* circle = CreateCircleShape(3);
    circle->MakeRenderParams()->thickness = 7.0f;
    auto* boxCopy = static_cast<TriObject*>(CloneRefHierarchy(box));
    auto* circleCopy = static_cast<SplineShape*>(CloneRefHierarchy(circle));
    EXPECT_EQ(boxCopy->mesh, box->mesh);
    EXPECT_EQ(boxCopy->ObjectValidity(0), Interval(0, 4));
    EXPECT_EQ(circleCopy->shape, circle->shape);
    ASSERT_NE(circleCopy->GetRenderParams(), nullptr);
    // The clone gets settings of its own, so changing the thickness of one circle leaves the other
    // alone.
    EXPECT_NE(circleCopy->GetRenderParams(), circle->GetRenderParams());
    EXPECT_EQ(circleCopy->GetRenderParams()->thickness, 7.0f);
    for (Object* o : {static_cast<Object*>(box), static_cast<Object*>(circle), static_cast<Object*>(boxCopy),
                      static_cast<Object*>(circleCopy)})
        o->DeleteMe();
}
