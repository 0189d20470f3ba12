// The composite seen as one object: super class, evaluation, conversion,
// collapse, render mesh, ray intersection, display authority and mapping.
#include "host/app/CoreInterface.h"
#include "host/foundation/Ray.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/viewport/View.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

namespace {

// Compared below as the second collapse choice of composites that contain shapes; the test also
// expects it to be named NURBS.
constexpr Class_ID kNurbs(0x76A11646, 0x12A822FB);

// The two helpers hand out bare composites that the fixture does not keep. A test either deletes
// its composite with DeleteThis or, as the super class test does, leaves it with a scene node.
class CompositeEvaluationTest : public GeometryTest {
protected:
    // A circle and a rectangle beside it.
    GeometryTestComposite* Shapes() {
        // The rectangle spans x = 4 to 6 once moved. The spline shape test relies on this layout
        // and on the order, circle as component 0 and rectangle as component 1.
        auto* c = new GeometryTestComposite();
        c->AddComponent(CreateCircleShape(1.0f));
        c->AddComponent(CreateRectangleShape(2, 2), TransMatrix(Point3(5, 0, 0)));
        return c;
    }
    // Two boxes, the second lifted by 10.
    GeometryTestComposite* Boxes() {
        // In their own space the box tops lie at z = 1 and z = 2. The lift by 10 shows only where
        // component transforms are applied, so the ray tests see the tops at 1 and 2.
        auto* c = new GeometryTestComposite();
        c->AddComponent(CreateBoxObject(1, 1, 1));
        c->AddComponent(CreateBoxObject(2, 2, 2), TransMatrix(Point3(0, 0, 10)));
        return c;
    }
    // The end-result switch belongs to the core interface, not to the fixture, so a value set by
    // the authority test would outlive it.
    void TearDown() override {
        GetCOREInterface()->SetEndResultShown(1);
        GeometryTest::TearDown();
    }
};

}  // namespace

TEST_F(CompositeEvaluationTest, SuperClassFollowsTheFirstDependentWithAClass) {
    Scene scene;
    GeometryTestComposite* shapes = Shapes();
    GeometryTestComposite* mixed = Shapes();
    mixed->AddComponent(CreateBoxObject(1, 1, 1));
    // Nothing refers to them yet: geometry, whatever the components.
    EXPECT_EQ(shapes->SuperClassID(), GEOMOBJECT_CLASS_ID);

    // A composite refers to them but has no class of its own: still geometry.
    auto* outer = new GeometryTestComposite();
    // Made before any node exists, so this reference comes first among the dependents of shapes.
    // The later checks then show that it is passed over for the node.
    outer->AddComponent(shapes);
    EXPECT_EQ(shapes->SuperClassID(), GEOMOBJECT_CLASS_ID);

    // With a node as dependent the components decide: a circle and a rectangle give a shape, while
    // the extra box in mixed keeps it geometry.
    scene.CreateNode(shapes);
    scene.CreateNode(mixed);
    EXPECT_EQ(shapes->SuperClassID(), SHAPE_CLASS_ID);
    EXPECT_EQ(mixed->SuperClassID(), GEOMOBJECT_CLASS_ID);
    // No node shows outer, so the test deletes it here, while the scene still holds shapes.
    outer->DeleteThis();
}

TEST_F(CompositeEvaluationTest, TheCompositeIsItsOwnEvaluatedObject) {
    GeometryTestComposite* c = Boxes();
    // Compares pointers, not contents: evaluation makes no copy, whatever the time, so the single
    // DeleteThis below is enough.
    EXPECT_EQ(c->Eval(0).obj, c);
    EXPECT_EQ(c->Eval(123).obj, c);
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, ConversionTests) {
    GeometryTestComposite* boxes = Boxes();
    GeometryTestComposite* shapes = Shapes();
    auto* empty = new GeometryTestComposite();
    // An ID that is neither the mesh nor the spline class, to show that shapes do not accept just
    // any class.
    const Class_ID other(0x1234, 0);
    EXPECT_EQ(boxes->CanConvertToType(triObjectClassID), 1);
    EXPECT_EQ(boxes->CanConvertToType(splineShapeClassID), 0);
    EXPECT_EQ(shapes->CanConvertToType(triObjectClassID), 1);
    EXPECT_EQ(shapes->CanConvertToType(splineShapeClassID), 1);
    EXPECT_EQ(shapes->CanConvertToType(other), 0);
    EXPECT_EQ(empty->CanConvertToType(splineShapeClassID), 0);
    for (SimpleComposite* c : {static_cast<SimpleComposite*>(boxes), static_cast<SimpleComposite*>(shapes),
                               static_cast<SimpleComposite*>(empty)})
        c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, MeshesConvertThroughTheCombinedMesh) {
    GeometryTestComposite* c = Boxes();
    auto* first = static_cast<TriObject*>(c->GetReference(0, 0));
    // Limits the first box to times 0 to 10. The conversion below asks at time 5, inside that
    // range, and must carry the limit into its result.
    first->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 10));
    auto* tri = dynamic_cast<TriObject*>(c->ConvertToType(5, triObjectClassID));
    ASSERT_NE(tri, nullptr);
    // Built at the same time, 5, as the conversion, so the two meshes can be compared exactly. Two
    // boxes of 12 faces give the 24 below.
    Mesh combined;
    c->CombineComponentMeshes(5, combined);
    EXPECT_EQ(tri->mesh, combined);
    EXPECT_EQ(tri->mesh.getNumFaces(), 24);
    // The limit was set on the geometry channel alone, yet the result's topology channel is
    // expected to be narrowed to it as well.
    EXPECT_EQ(tri->ChannelValidity(5, TOPO_CHAN_NUM), Interval(0, 10));
    EXPECT_EQ(tri->ChannelValidity(5, GEOM_CHAN_NUM), Interval(0, 10));
    tri->DeleteMe();
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, ShapesConvertThroughASplineShapeWithTheHoldSuspended) {
    GeometryTestComposite* c = Shapes();
    // An open hold would collect undo records made by the conversions. The count must be read
    // before Accept closes it, and the suspension must have ended by then.
    theHold.Begin();
    // Even a mesh asked of a composite of shapes comes from the spline shape.
    auto* tri = dynamic_cast<TriObject*>(c->ConvertToType(0, triObjectClassID));
    auto* spline = dynamic_cast<SplineShape*>(c->ConvertToType(0, splineShapeClassID));
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
    EXPECT_FALSE(theHold.IsSuspended());
    // Closes the hold before the ASSERT lines, which leave the test on failure and would otherwise
    // leave it open for later tests.
    theHold.Accept(L"conversion");
    ASSERT_NE(tri, nullptr);
    ASSERT_NE(spline, nullptr);
    // The circle's cap (one vertex per stepped point) and the rectangle's two faces.
    const int circlePoints = 4 * (1 + spline->shape.steps);
    // A flat outline of n points is capped with n - 2 triangles. With 6 steps, for example, the
    // circle has 4 * 7 = 28 points and 26 faces, and the rectangle's 4 points add 2.
    EXPECT_EQ(tri->mesh.getNumFaces(), (circlePoints - 2) + 2);
    EXPECT_EQ(tri->mesh.getBoundingBox().pmax.x, 6.0f);
    ASSERT_EQ(spline->shape.SplineCount(), 2);
    // The corner (-1, -1, 0) moved by 5 along x: the component transform is built into the knots,
    // and splines follow component order.
    EXPECT_EQ(spline->shape.GetSpline(1)->GetKnotPoint(0), Point3(4, -1, 0));
    EXPECT_NE(spline->GetRenderParams(), nullptr);  // made as a new shape, not a loaded one
    tri->DeleteMe();
    spline->DeleteMe();
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, AClassNeitherPathReachesGivesNothing) {
    GeometryTestComposite* boxes = Boxes();
    GeometryTestComposite* shapes = Shapes();
    // An unknown class gives null from the mesh route and from the shape route alike, not the
    // unconverted composite.
    EXPECT_EQ(boxes->ConvertToType(0, Class_ID(0x1234, 0)), nullptr);
    EXPECT_EQ(shapes->ConvertToType(0, Class_ID(0x1234, 0)), nullptr);
    boxes->DeleteThis();
    shapes->DeleteThis();
}

TEST_F(CompositeEvaluationTest, CollapseChoicesFollowTheComponents) {
    // The preferred type is also the first entry of types in each row. The composites are created
    // in the table and deleted at the end of their pass through the loop.
    struct Case {
        const char* what;
        GeometryTestComposite* composite;
        Class_ID preferred;
        std::vector<Class_ID> types;
    };
    GeometryTestComposite* mixed = Shapes();
    mixed->AddComponent(CreateBoxObject(1, 1, 1));
    const Case cases[] = {
        {"meshes", Boxes(), triObjectClassID, {triObjectClassID}},
        {"shapes", Shapes(), splineShapeClassID, {splineShapeClassID, kNurbs}},
        {"mixed", mixed, triObjectClassID, {triObjectClassID, kNurbs}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.composite->PreferredCollapseType(), c.preferred) << c.what;
        Tab<Class_ID> ids;
        Tab<WStr*> names;
        c.composite->GetCollapseTypes(ids, names);
        // Must stop the test on a mismatch, since the loop below indexes the expected list with
        // the returned count.
        ASSERT_EQ(ids.Count(), static_cast<int>(c.types.size())) << c.what;
        ASSERT_EQ(names.Count(), ids.Count());
        for (int i = 0; i < ids.Count(); ++i) EXPECT_EQ(ids[i], c.types[static_cast<std::size_t>(i)]) << c.what;
        if (ids.Count() == 2) {
            EXPECT_EQ(*names[1], L"NURBS");
        }
        // The caller owns the returned name strings; the table of pointers does not free them.
        for (WStr* name : names) delete name;
        c.composite->DeleteThis();
    }
}

TEST_F(CompositeEvaluationTest, RenderMeshIsANewCombinedMeshForTheHostToDelete) {
    GeometryTestComposite* c = Boxes();
    View view;
    // Starts at 0 so that the 1 checked below proves the call set it. That 1 obliges the caller to
    // delete the mesh, as is done at the end.
    BOOL needDelete = 0;
    Mesh* mesh = c->GetRenderMesh(0, nullptr, view, needDelete);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(needDelete, 1);
    Mesh expected;
    c->CombineRenderMeshes(0, nullptr, view, expected);
    EXPECT_EQ(*mesh, expected);
    EXPECT_EQ(mesh->getNumVerts(), 16);
    delete mesh;
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, RayCountsOnlyHitsNearerThanTheGivenDistance) {
    // Component boxes of heights 1 and 2; the second one's transform is not
    // applied, so both stand at the origin for this test.
    GeometryTestComposite* c = Boxes();
    // The limit goes in through the same variable that brings the distance out, so at is the value
    // expected afterwards; on a miss it equals the limit.
    struct Case {
        float limit;
        int result;
        float at;
    };
    // From z = 10 the tops at z = 2 and z = 1 are 8 and 9 away. A limit of 8.5 admits just the
    // taller box; 8.0 admits neither, because an equal distance is not nearer.
    for (const Case& k : {Case{100.0f, 1, 8.0f}, Case{8.5f, 1, 8.0f}, Case{8.0f, 0, 8.0f}, Case{3.0f, 0, 3.0f}}) {
        Ray ray = RayDown(Point3(0.1f, 0.1f, 10.0f));
        float at = k.limit;
        // A value no hit here would give, so a miss can be seen to leave the normal untouched.
        Point3 n(9, 9, 9);
        // The qualified name runs the base class version even if a derived class overrides it.
        EXPECT_EQ(c->CompositeBase::IntersectRay(0, ray, at, n), k.result) << k.limit;
        EXPECT_FLOAT_EQ(at, k.at) << k.limit;
        EXPECT_EQ(n, k.result ? Point3(0, 0, 1) : Point3(9, 9, 9));
    }
    // Hidden components are not hit.
    c->SetHidden(1);
    // With the taller box hidden the ray goes on to the top at z = 1, so the distance is 10 - 1 =
    // 9.
    Ray ray = RayDown(Point3(0.1f, 0.1f, 10.0f));
    float at = 100.0f;
    Point3 n;
    EXPECT_EQ(c->CompositeBase::IntersectRay(0, ray, at, n), 1);
    EXPECT_FLOAT_EQ(at, 9.0f);
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, RayTieKeepsTheEarlierComponent) {
    auto* c = new GeometryTestComposite();
    TriObject* up = CreateBoxObject(1, 1, 1);
    TriObject* down = CreateBoxObject(1, 1, 1);
    // The same box with every face reversed: its top faces down.
    for (int f = 0; f < 12; ++f) {
        // Swapping the last two corners reverses the winding, which flips the normal but leaves
        // the surface, and so the hit distance, as it was.
        const Face& face = down->mesh.getFace(f);
        down->mesh.setFaceVerts(f, face.v[0], face.v[2], face.v[1]);
    }
    // The order is the point of the test. Both tops are 9 away, so the second box is not nearer
    // and the normal of the first, pointing down, stays.
    c->AddComponent(down);
    c->AddComponent(up);
    Ray ray = RayDown(Point3(0.1f, 0.1f, 10.0f));
    float at = 100.0f;
    Point3 n;
    ASSERT_EQ(c->CompositeBase::IntersectRay(0, ray, at, n), 1);
    EXPECT_TRUE(n.Equals(Point3(0, 0, -1)));
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, DisplayAuthority) {
    // The first row meets all the conditions and most others break one. 0x02000000 makes up for a
    // hidden end result, but not for 0x1000 or another context.
    struct Case {
        CompositeBase::authority_context context;
        int flags;
        int level;
        BOOL shown;
        bool expected;
    };
    const auto display = CompositeBase::authority_display;
    const auto elsewhere = static_cast<CompositeBase::authority_context>(1);
    const Case cases[] = {
        {display, 0x2, 1, 1, true},
        {display, 0x2, 1, 0, false},              // the end result is not shown
        {display, 0x2 | 0x02000000, 1, 0, true},  // the edited object does not ask
        {display, 0x2, 0, 1, false},              // object level
        {display, 0x0, 1, 1, false},              // no sub-object display
        {display, 0x2 | 0x1000, 1, 1, false},     // a colour is chosen already
        {display, 0x2 | 0x1000 | 0x02000000, 1, 1, false},
        {elsewhere, 0x2 | 0x02000000, 1, 1, false},
    };
    auto* c = new GeometryTestComposite();
    for (const Case& k : cases) {
        // Level and end-result switch persist between rows, so both are set afresh before the
        // question is asked.
        c->SetSubObjLevel(k.level);
        GetCOREInterface()->SetEndResultShown(k.shown);
        EXPECT_EQ(c->isCompositeAuthority(k.context, k.flags), k.expected)
            << "flags " << std::hex << k.flags << " level " << k.level << " shown " << k.shown;
    }
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, IsAShapeAsksTheSuperClass) {
    auto* c = new GeometryTestComposite();
    SplineShape* circle = CreateCircleShape(1);
    TriObject* box = CreateBoxObject(1, 1, 1);
    // Its base is a circle, so a test that looked through the pipeline would wrongly answer true.
    auto* pipe = new DerivedObject(CreateCircleShape(1));
    EXPECT_TRUE(c->IsAShape(circle));
    EXPECT_FALSE(c->IsAShape(box));
    EXPECT_FALSE(c->IsAShape(pipe));  // a pipeline is not its base
    EXPECT_FALSE(c->IsAShape(nullptr));
    // The composite was merely asked about these objects and never received them as components, so
    // they are deleted separately. The casts give the list one element type.
    for (Object* o : {static_cast<Object*>(circle), static_cast<Object*>(box), static_cast<Object*>(pipe)})
        o->DeleteMe();
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, GenerateCoordinatesSwitchReachesTheShapeComponents) {
    GeometryTestComposite* c = Shapes();
    auto* pipe = new DerivedObject(CreateRectangleShape(1, 1));
    c->AddComponent(pipe);
    auto* hiddenShape = CreateCircleShape(1);
    // AddComponent returns the new component's index, here 3, which SetHidden takes.
    c->SetHidden(c->AddComponent(hiddenShape));
    EXPECT_EQ(c->HasUVW(), 0);
    // With two arguments the channel comes first and the switch second, so this turns on channel 2
    // and must leave channel 1 off.
    c->SetGenUVW(2, 1);  // only channel 1 has a switch
    EXPECT_EQ(c->HasUVW(1), 0);

    // With one argument the value is the switch itself, not a channel: 1 turns coordinates on and
    // the 0 further down turns them off.
    c->SetGenUVW(1);
    EXPECT_EQ(c->HasUVW(), 1);
    EXPECT_EQ(c->HasUVW(2), 0);
    for (int i : {0, 1}) EXPECT_TRUE(static_cast<SplineShape*>(c->GetReference(0, i))->GetGenUVs()) << i;
    EXPECT_TRUE(static_cast<SplineShape*>(pipe->FindBaseObject())->GetGenUVs());  // the base of a pipeline
    EXPECT_FALSE(hiddenShape->GetGenUVs());
    c->SetGenUVW(0);
    EXPECT_FALSE(static_cast<SplineShape*>(c->GetReference(0, 0))->GetGenUVs());
    c->DeleteThis();
}

TEST_F(CompositeEvaluationTest, MappingGoesToTheMappableComponents) {
    GeometryTestComposite* c = Shapes();
    EXPECT_EQ(c->IsMappable(), 0);  // shapes take no mapping
    EXPECT_EQ(c->NumMapChannels(), 0);
    EXPECT_EQ(c->NumMapsUsed(), 0);
    TriObject* box = CreateBoxObject(1, 1, 1);
    TriObject* hidden = CreateBoxObject(1, 1, 1);
    // Placed far out so that a mapping which took in the component transform would give
    // coordinates well away from the (0, 0, 0) expected below.
    c->AddComponent(box, TransMatrix(Point3(100, 0, 0)));
    c->SetHidden(c->AddComponent(hidden));
    EXPECT_EQ(c->IsMappable(), 1);
    EXPECT_EQ(c->NumMapChannels(), 1);
    EXPECT_EQ(c->NumMapsUsed(), 1);

    c->ApplyUVWMap(MAP_PLANAR, 1, 1, 1, 0, 0, 0, 0, Matrix3(), 1);
    // Stops the test if no mapping was made, since the next check reads a texture vertex.
    ASSERT_TRUE(box->mesh.mapSupport());
    // In the box's own space: the component transform is not applied.
    EXPECT_TRUE(box->mesh.getTVert(0).Equals(Point3(0, 0, 0)));
    EXPECT_FALSE(hidden->mesh.mapSupport());
    // Component 2 is the visible box. With it hidden just the two shapes remain visible, and they
    // take no mapping.
    c->SetHidden(2);
    EXPECT_EQ(c->IsMappable(), 0);
    c->DeleteThis();
}
