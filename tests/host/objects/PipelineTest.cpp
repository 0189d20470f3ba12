// Modifier pipelines: a derived object over a base, the extrude modifier,
// evaluation and its cache, and changes travelling up.
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/refs/RemapDir.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

namespace {

// Lifts the mesh it is given by one unit, into a new mesh object, and counts
// its runs.
class Lift : public Modifier {
public:
    // The pipeline converts the object to this class before calling ModifyObject, which is what
    // makes the unchecked cast there valid.
    Class_ID InputType() override { return triObjectClassID; }
    // Answers a field that a test can narrow, to limit how long the pipeline may keep its result.
    Interval LocalValidity(TimeValue) override { return validity; }
    // The input may be the base object itself, so it is only read. The lifted copy goes into a new
    // object, which then takes the input's place in the state.
    void ModifyObject(TimeValue, ObjectState& os) override {
        ++runs;
        auto* in = static_cast<TriObject*>(os.obj);
        TriObject* out = CreateNewTriObject();
        const Matrix3 up = TransMatrix(Point3(0, 0, 1));
        out->mesh.Append(in->mesh, &up);
        os.obj = out;
    }
    // Lets a test tell a cached answer, which leaves this as it was, from a rebuilt one.
    int runs = 0;
    Interval validity = FOREVER;
};

class PipelineTest : public GeometryTest {};

}  // namespace

TEST_F(PipelineTest, TheBaseObjectQueryAnswersTheBottomOfThePipeline) {
    SplineShape* rect = CreateRectangleShape(2, 2);
    auto* inner = new DerivedObject(rect);
    auto* outer = new DerivedObject(inner);
    EXPECT_EQ(rect->FindBaseObject(), rect);
    EXPECT_EQ(inner->FindBaseObject(), rect);
    EXPECT_EQ(outer->FindBaseObject(), rect);
    EXPECT_EQ(outer->SuperClassID(), GEN_DERIVOB_CLASS_ID);
    DerivedObject empty;
    // With nothing below it, a pipeline is its own base object and evaluates to null.
    EXPECT_EQ(empty.FindBaseObject(), &empty);
    EXPECT_EQ(empty.Eval(0).obj, nullptr);
    outer->DeleteMe();  // its references take the rest along
}

TEST_F(PipelineTest, ExtrudingARectangleMakesAClosedOutwardBox) {
    auto* pipe = new DerivedObject(CreateRectangleShape(2, 4));
    pipe->AddModifier(new ExtrudeModifier(3.0f));
    auto* tri = dynamic_cast<TriObject*>(pipe->Eval(0).obj);
    ASSERT_NE(tri, nullptr);
    // Walls: two rings of 4 points and 8 faces; two caps of 4 points and 2 faces.
    EXPECT_EQ(tri->mesh.getNumVerts(), 16);
    EXPECT_EQ(tri->mesh.getNumFaces(), 12);
    // Two caps of 2 by 4 give 16, and walls 3 high around a perimeter of 12 give 36, so the area
    // is 52.
    EXPECT_NEAR(SurfaceArea(tri->mesh), 2 * 8.0f + 3.0f * 12.0f, 1e-4f);
    EXPECT_TRUE(FacesPointAwayFrom(tri->mesh, Point3(0, 0, 1.5f)));
    // The length of 2 runs along y and the width of 4 along x, both centred, while the extrusion
    // rises from z = 0 to 3.
    EXPECT_EQ(tri->mesh.getBoundingBox().pmax, Point3(2, 1, 3));
    pipe->DeleteMe();
}

// Mirroring reverses the outline's winding and a negative amount extrudes downwards. Either one
// alone would turn the faces inside out if it were not allowed for, so all four pairings are
// tried.
TEST_F(PipelineTest, ExtrusionFacesOutwardForEitherWindingAndDirection) {
    for (float amount : {2.0f, -2.0f}) {
        for (bool mirrored : {false, true}) {
            SplineShape* circle = CreateCircleShape(1.0f);
            if (mirrored) circle->shape.Transform(ScaleMatrix(Point3(-1, 1, 1)));
            auto* pipe = new DerivedObject(circle);
            pipe->AddModifier(new ExtrudeModifier(amount));
            auto* tri = static_cast<TriObject*>(pipe->Eval(0).obj);
            // Half the amount is the middle of the solid for both directions: z = 1 for 2 and z =
            // -1 for -2.
            EXPECT_TRUE(FacesPointAwayFrom(tri->mesh, Point3(0, 0, amount / 2)))
                << "amount " << amount << (mirrored ? " mirrored" : "");
            pipe->DeleteMe();
        }
    }
}

TEST_F(PipelineTest, CapsAreOptionalAndOpenLinesGiveWallsOnly) {
    BezierShape open;
    Spline3D* s = open.NewSpline();
    s->AddKnot(SplineKnot::Corner(Point3(0, 0, 0), 3));
    s->AddKnot(SplineKnot::Corner(Point3(1, 0, 0), 3));
    PolyShape lines;
    open.MakePolyShape(lines, 0);
    Mesh m;
    BuildExtrudeMesh(lines, 1.0f, true, true, m);
    // Both caps are asked for, but an open line encloses no area, so its single segment gives just
    // the two faces of one wall.
    EXPECT_EQ(m.getNumFaces(), 2);
    // Wall faces carry the material index given to the knots, here 3.
    EXPECT_EQ(m.getFaceMtlIndex(1), 3);

    BezierShape rect;
    BuildRectangleShape(rect, 1, 1);
    // The same line set is filled again and must drop the open line, whose wall would add 2 faces
    // to the counts below.
    rect.MakePolyShape(lines, 0);
    BuildExtrudeMesh(lines, 1.0f, false, true, m);
    // Four walls of 2 faces and one cap of 2 make 10. Without caps, 8 remain.
    EXPECT_EQ(m.getNumFaces(), 10);
    BuildExtrudeMesh(lines, 1.0f, false, false, m);
    EXPECT_EQ(m.getNumFaces(), 8);
}

TEST_F(PipelineTest, TheResultIsCachedOverItsValidityAndOwnedByThePipeline) {
    TriObject* box = CreateBoxObject(1, 1, 1);
    box->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 100));
    auto* pipe = new DerivedObject(box);
    auto* lift = new Lift();
    lift->validity = Interval(-10, 50);
    pipe->AddModifier(lift);

    Object* first = pipe->Eval(10).obj;
    ASSERT_NE(first, box);
    // Time 20 lies within the result's validity, so the same object comes back and the modifier
    // does not run again.
    EXPECT_EQ(pipe->Eval(20).obj, first);
    EXPECT_EQ(lift->runs, 1);
    // The box holds over 0 to 100 and the modifier over -10 to 50, and the result holds only where
    // both do.
    EXPECT_EQ(pipe->ObjectValidity(20), Interval(0, 50));
    EXPECT_EQ(first->ObjectValidity(20), Interval(0, 50));  // the result carries it
    EXPECT_EQ(static_cast<TriObject*>(first)->mesh.getVert(0).z, 1.0f);

    pipe->Eval(60);  // outside: built again
    EXPECT_EQ(lift->runs, 2);
    pipe->DeleteMe();
}

TEST_F(PipelineTest, AChangeBelowEmptiesTheCacheAndTravelsUp) {
    auto* pipe = new DerivedObject(CreateRectangleShape(2, 2));
    auto* extrude = new ExtrudeModifier(1.0f);
    pipe->AddModifier(extrude);
    ChangeWatcher watcher(pipe);
    // Evaluating first fills the cache, so the height of 5 below can only come from a rebuild.
    EXPECT_EQ(static_cast<TriObject*>(pipe->Eval(0).obj)->mesh.getBoundingBox().pmax.z, 1.0f);
    extrude->SetAmount(5.0f);
    // One edit reaches the pipeline's dependents as exactly one change.
    EXPECT_EQ(watcher.changes, 1);
    EXPECT_EQ(static_cast<TriObject*>(pipe->Eval(0).obj)->mesh.getBoundingBox().pmax.z, 5.0f);
    pipe->DeleteMe();
}

TEST_F(PipelineTest, AModifierWhoseInputDoesNotConvertIsPassedOver) {
    TriObject* box = CreateBoxObject(1, 1, 1);
    auto* pipe = new DerivedObject(box);
    pipe->AddModifier(new ExtrudeModifier(1.0f));  // wants a shape; a mesh is none
    auto* lift = new Lift();
    pipe->AddModifier(lift);
    auto* tri = static_cast<TriObject*>(pipe->Eval(0).obj);
    EXPECT_EQ(lift->runs, 1);
    // The box's 12 faces come through unchanged: the extrusion was skipped, yet the modifier after
    // it still ran.
    EXPECT_EQ(tri->mesh.getNumFaces(), 12);

    // A lift over a shape converts the shape to its caps first.
    auto* shaped = new DerivedObject(CreateRectangleShape(1, 1));
    auto* lift2 = new Lift();
    shaped->AddModifier(lift2);
    auto* capped = static_cast<TriObject*>(shaped->Eval(0).obj);
    EXPECT_EQ(capped->mesh.getNumFaces(), 2);
    EXPECT_EQ(capped->mesh.getVert(0).z, 1.0f);
    pipe->DeleteMe();
    shaped->DeleteMe();
}

TEST_F(PipelineTest, ModifiersComeAndGo) {
    auto* pipe = new DerivedObject(CreateBoxObject(1, 1, 1));
    auto* a = new Lift();
    auto* b = new Lift();
    pipe->AddModifier(a);
    pipe->AddModifier(b);
    EXPECT_FALSE(pipe->AddModifier(nullptr));
    // Each lift adds one unit, so two of them raise the box's bottom from 0 to 2.
    EXPECT_EQ(static_cast<TriObject*>(pipe->Eval(0).obj)->mesh.getBoundingBox().pmin.z, 2.0f);
    ChangeWatcher watcher(pipe);
    EXPECT_TRUE(pipe->DeleteModifier(0));
    EXPECT_EQ(watcher.changes, 1);
    EXPECT_EQ(pipe->NumModifiers(), 1);
    EXPECT_EQ(pipe->GetModifier(0), b);
    // One reference to the base and one to the modifier that is left.
    EXPECT_EQ(pipe->NumRefs(), 2);
    EXPECT_FALSE(pipe->DeleteModifier(3));
    EXPECT_EQ(static_cast<TriObject*>(pipe->Eval(0).obj)->mesh.getBoundingBox().pmin.z, 1.0f);
    pipe->DeleteMe();
}

TEST_F(PipelineTest, DeletingTheBaseLeavesAnEmptyPipeline) {
    TriObject* box = CreateBoxObject(1, 1, 1);
    auto* pipe = new DerivedObject(box);
    pipe->AddModifier(new Lift());
    // Fills the cache, so the null below shows that the old result went with the base.
    pipe->Eval(0);
    box->DeleteMe();
    EXPECT_EQ(pipe->GetObjRef(), nullptr);
    EXPECT_EQ(pipe->Eval(0).obj, nullptr);
    pipe->DeleteMe();
}

TEST_F(PipelineTest, AClonedPipelineHasItsOwnBaseAndModifiers) {
    auto* pipe = new DerivedObject(CreateRectangleShape(2, 2));
    pipe->AddModifier(new ExtrudeModifier(2.0f));
    auto* copy = static_cast<DerivedObject*>(CloneRefHierarchy(pipe));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetObjRef(), pipe->GetObjRef());
    EXPECT_NE(copy->GetModifier(0), pipe->GetModifier(0));
    // The copies are separate objects but evaluate to equal meshes.
    EXPECT_EQ(static_cast<TriObject*>(copy->Eval(0).obj)->mesh, static_cast<TriObject*>(pipe->Eval(0).obj)->mesh);
    pipe->DeleteMe();
    copy->DeleteMe();
}

// A pipeline shares the level of the object it is built on, however many
// modifiers it has; a pipeline over a pipeline is a level of its own, so a
// chain of them made with ReferenceObject stops at the bound (false, the
// base unchanged).
TEST_F(PipelineTest, APipelineSharesItsBasesNestingLevel) {
    SplineShape* rect = CreateRectangleShape(2, 2);
    auto* modified = new DerivedObject(rect);
    EXPECT_EQ(modified->NestingHeight(), 1);
    ASSERT_TRUE(modified->AddModifier(new Lift()));
    ASSERT_TRUE(modified->AddModifier(new Lift()));
    EXPECT_EQ(modified->NestingHeight(), 1);
    auto* empty = new DerivedObject();
    EXPECT_EQ(empty->NestingHeight(), 1);

    DerivedObject* top = modified;
    // Counts the levels in the chain, beginning with the pipeline over the rectangle.
    int made = 1;
    // The number of rounds must exceed the nesting bound, or no refusal would be reached. Rounds
    // after the bound are all refused and leave the chain as it is.
    for (int i = 0; i < 3000; ++i) {
        auto* next = new DerivedObject();
        if (!next->ReferenceObject(top)) {
            EXPECT_EQ(next->GetObjRef(), nullptr);
            // A refused pipeline took no base, so it is deleted alone and the chain below is
            // untouched.
            next->DeleteThis();
            continue;
        }
        // Checked before the new pipeline becomes the top: in the first round the top is at height
        // 1 and the count is 1.
        EXPECT_EQ(made, top->NestingHeight()) << i;
        top = next;
        ++made;
    }
    EXPECT_EQ(made, kMaxNestingLevels);
    EXPECT_EQ(top->NestingHeight(), kMaxNestingLevels);
    // One more pipeline level is refused; over a base that is no pipeline
    // the same pipeline shares the base's level.
    EXPECT_FALSE(empty->ReferenceObject(top));
    EXPECT_EQ(empty->GetObjRef(), nullptr);
    // The earlier refusal leaves this pipeline usable, and a shape as its base keeps it at level
    // 1.
    EXPECT_TRUE(empty->ReferenceObject(CreateRectangleShape(1, 1)));
    EXPECT_EQ(empty->NestingHeight(), 1);
    top->DeleteMe();
    empty->DeleteMe();
}
