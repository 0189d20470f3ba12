// SimpleLeaf in the viewport: it draws and hit-tests as its evaluated
// object, caches its local box until a change of the wrapped object's
// geometry or display, places that box in the world by the node, and an
// empty leaf draws, hits and bounds nothing.
#include "host/foundation/Box3.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/ModContext.h"
#include "host/objects/Primitives.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/SetXFormPacket.h"
#include "leaf/SimpleLeaf.h"
#include "support/CompositeFixtures.h"
#include "support/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The box of a 4 x 2 x 3 box object: width 2 along x, length 4 along y.
const Box3 kBox(Point3(-1, -2, 0), Point3(1, 2, 3));

class SimpleLeafDisplayTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        UseTopView(leafView);
        UseTopView(ownView);
        node.SetWireColor(0x0000FF00);
        node.SetTMController(new FixedMatrix3Control(placement));
    }

    // The same lines in the same order, colours and primitives.
    static void ExpectSameDrawing(const std::vector<DrawnLine>& got, const std::vector<DrawnLine>& want,
                                  const char* what) {
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].worldA, want[i].worldA) << what << " line " << i;
            EXPECT_EQ(got[i].worldB, want[i].worldB) << what << " line " << i;
            EXPECT_EQ(got[i].color, want[i].color) << what << " line " << i;
            EXPECT_EQ(got[i].primitive, want[i].primitive) << what << " line " << i;
        }
    }

    Matrix3 placement = RotateZMatrix(0.5f) * TransMatrix(Point3(3, 1, 0));
    ViewExp leafView{200, 200};
    ViewExp ownView{200, 200};
    INode node;
    ModContext mc;
};

// A 4 x 2 rectangle extruded by 3: a pipeline whose evaluated object, not
// the pipeline itself, has the box's footprint.
Object* ExtrudedRectangle() {
    auto* pipe = new DerivedObject(CreateRectangleShape(4, 2));
    pipe->AddModifier(new ExtrudeModifier(3.0f));
    return pipe;
}

}  // namespace

TEST_F(SimpleLeafDisplayTest, DrawsAndHitsAsItsEvaluatedObject) {
    struct Case {
        const char* what;
        Object* wrapped;
    } cases[] = {{"box", CreateBoxObject(4, 2, 3)}, {"pipeline", ExtrudedRectangle()}};
    const IPoint2 onEdge = PixelOf(leafView, Point3(1, 0, 0) * placement);
    const IPoint2 away = PixelOf(leafView, Point3(6, 6, 0) * placement);

    for (const Case& k : cases) {
        auto* leaf = new SimpleLeaf(k.wrapped, false);
        Object* evaluated = k.wrapped->Eval(0).obj;
        ASSERT_NE(evaluated, nullptr) << k.what;
        for (DWORD limits : {GW_WIREFRAME, GW_WIREFRAME | GW_BOX_MODE}) {
            const char* mode = limits & GW_BOX_MODE ? "box mode" : "wireframe";
            for (ViewExp* v : {&leafView, &ownView}) {
                v->getGW()->setRndLimits(limits);
                v->getGW()->ClearDrawing();
            }
            EXPECT_EQ(leaf->Display(0, &node, &leafView, 0), evaluated->Display(0, &node, &ownView, 0));
            EXPECT_FALSE(leafView.getGW()->DrawnLines().empty()) << k.what << ", " << mode;
            ExpectSameDrawing(leafView.getGW()->DrawnLines(), ownView.getGW()->DrawnLines(), k.what);

            for (IPoint2 p : {onEdge, away}) {
                const int own = evaluated->HitTest(0, &node, POINT_RGN, 1, 0, &p, &ownView);
                EXPECT_EQ(own != 0, p.x == onEdge.x && p.y == onEdge.y) << k.what << ", " << mode;
                EXPECT_EQ(leaf->HitTest(0, &node, POINT_RGN, 1, 0, &p, &leafView), own) << k.what << ", " << mode;
                EXPECT_EQ(leaf->HitTest(0, &node, POINT_RGN, 1, 0, &p, &leafView, &mc), own)
                    << k.what << ", " << mode << ", component level";
            }
        }
        // The pipeline itself draws nothing: the leaf drew its result.
        ownView.getGW()->ClearDrawing();
        k.wrapped->Display(0, &node, &ownView, 0);
        if (k.wrapped != evaluated) {
            EXPECT_TRUE(ownView.getGW()->DrawnLines().empty()) << k.what;
        }
        leaf->DeleteThis();
    }
}

TEST_F(SimpleLeafDisplayTest, LocalBoxIsKeptUntilAGeometryOrDisplayChange) {
    TriObject* box = CreateBoxObject(4, 2, 3);
    auto* leaf = new SimpleLeaf(box, false);
    const Box3 grown(Point3(-4, -4, 0), Point3(4, 4, 8));
    struct Case {
        const char* what;
        PartID part;
        RefMessage message;
        bool emptied;
    } cases[] = {
        {"mapping change", PART_TEXMAP, REFMSG_CHANGE, false},
        {"geometry bit of another message", PART_GEOM, REFMSG_SUBANIM_STRUCTURE_CHANGED, false},
        {"geometry change", PART_GEOM, REFMSG_CHANGE, true},
        {"0x1000 change", 0x1000, REFMSG_CHANGE, true},
    };
    for (const Case& k : cases) {
        BuildBoxMesh(box->mesh, 4, 2, 3);
        box->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        Box3 b;
        leaf->GetLocalBoundBox(0, &node, &leafView, b);
        EXPECT_EQ(b, kBox) << k.what;

        // The mesh grows behind the leaf's back: the cache holds at any time.
        BuildBoxMesh(box->mesh, 8, 8, 8);
        leaf->GetLocalBoundBox(4800, &node, &leafView, b);
        EXPECT_EQ(b, kBox) << k.what;

        box->NotifyDependents(FOREVER, k.part, k.message);
        leaf->GetLocalBoundBox(0, &node, &leafView, b);
        EXPECT_EQ(b, k.emptied ? grown : kBox) << k.what;
    }

    // Another wrapped object brings its own box, not the cached one.
    TriObject* small = CreateBoxObject(2, 2, 2);
    leaf->ReplaceReference(1, small, 1);
    Box3 b;
    leaf->GetLocalBoundBox(0, &node, &leafView, b);
    EXPECT_EQ(b, Box3(Point3(-1, -1, 0), Point3(1, 1, 2)));
    leaf->DeleteThis();
}

// A wrapped object that changes with time is bounded at the time asked
// for: the cache holds only over the wrapped object's validity.
TEST_F(SimpleLeafDisplayTest, LocalBoxFollowsAWrappedObjectThatChangesWithTime) {
    // A composite whose box component moves by (t, 0, 0), valid only at t.
    auto* moving = new DisplayTestComposite();
    moving->AddComponent(CreateBoxObject(4, 2, 3));
    moving->ReplaceReference(2, new RampControl());
    auto* leaf = new SimpleLeaf(moving, false);
    for (TimeValue t : {0, 10, 10, 0, 25}) {
        SCOPED_TRACE(t);
        Box3 b;
        leaf->GetLocalBoundBox(t, &node, &leafView, b);
        const float x = static_cast<float>(t);
        EXPECT_EQ(b, Box3(Point3(x - 1, -2, 0), Point3(x + 1, 2, 3)));
    }
    leaf->DeleteThis();

    // A still composite keeps its box at any time until it is edited: then
    // the change reaches the leaf through the composite.
    auto* still = new DisplayTestComposite();
    still->AddComponent(CreateBoxObject(4, 2, 3));
    auto* control = static_cast<Control*>(still->GetReference(2));
    leaf = new SimpleLeaf(still, false);
    Box3 b;
    leaf->GetLocalBoundBox(0, &node, &leafView, b);
    EXPECT_EQ(b, kBox);
    SetXFormPacket lift(Matrix3(), TransMatrix(Point3(0, 0, 5)));
    control->SetValue(0, &lift);
    leaf->GetLocalBoundBox(300, &node, &leafView, b);
    EXPECT_EQ(b, kBox * TransMatrix(Point3(0, 0, 5)));
    leaf->DeleteThis();
}

// The leaf's box is the wrapped object's own, whatever box the caller
// passes: a wrapped composite adds its components to the box it is given,
// and that must not reach the cache.
TEST_F(SimpleLeafDisplayTest, LocalBoxIsTheWrappedObjectsWhateverTheCallerPasses) {
    auto* inner = new DisplayTestComposite();
    inner->AddComponent(CreateBoxObject(4, 2, 3));
    auto* leaf = new SimpleLeaf(inner, false);
    const Box3 distant(Point3(50, 50, 50), Point3(60, 60, 60));
    for (bool emptyFirst : {false, true}) {
        SCOPED_TRACE(emptyFirst);
        Box3 given = emptyFirst ? Box3() : distant;
        leaf->GetLocalBoundBox(0, &node, &leafView, given);
        EXPECT_EQ(given, kBox);
        Box3 again = distant;
        leaf->GetLocalBoundBox(0, &node, &leafView, again);
        EXPECT_EQ(again, kBox);
        inner->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }
    leaf->DeleteThis();
}

TEST_F(SimpleLeafDisplayTest, WorldAndDeformBoxesFollowTheWrappedObject) {
    TriObject* box = CreateBoxObject(4, 2, 3);
    auto* leaf = new SimpleLeaf(box, false);
    Box3 world;
    leaf->GetWorldBoundBox(0, &node, &leafView, world);
    EXPECT_EQ(world, kBox * placement);
    EXPECT_FALSE(world == kBox);

    const Matrix3 tm = TransMatrix(Point3(0, 0, 5));
    Matrix3 m = tm;
    Box3 deform, own;
    leaf->GetDeformBBox(0, deform, &m, 0);
    box->GetDeformBBox(0, own, &m, 0);
    EXPECT_EQ(deform, own);
    EXPECT_EQ(deform, kBox * tm);
    leaf->DeleteThis();
}

TEST_F(SimpleLeafDisplayTest, AnEmptyLeafDrawsHitsAndBoundsNothing) {
    SimpleLeaf leaf;
    IPoint2 p = PixelOf(leafView, Point3(0, 0, 0));
    EXPECT_EQ(leaf.Display(0, &node, &leafView, 0), 0);
    EXPECT_EQ(leaf.Display(0, &node, &leafView, 0, &mc), 0);
    EXPECT_TRUE(leafView.getGW()->DrawnLines().empty());
    EXPECT_EQ(leaf.HitTest(0, &node, POINT_RGN, 1, 0, &p, &leafView), 0);
    EXPECT_EQ(leaf.HitTest(0, &node, POINT_RGN, 1, 0, &p, &leafView, &mc), 0);

    // Every box is left as the caller gave it.
    const Box3 given(Point3(1, 2, 3), Point3(4, 5, 6));
    Box3 local = given, world = given, deform = given;
    leaf.GetLocalBoundBox(0, &node, &leafView, local);
    leaf.GetWorldBoundBox(0, &node, &leafView, world);
    leaf.GetDeformBBox(0, deform, nullptr, 0);
    EXPECT_EQ(local, given);
    EXPECT_EQ(world, given);
    EXPECT_EQ(deform, given);
}

TEST_F(SimpleLeafDisplayTest, ACloneStartsWithoutACachedBox) {
    TriObject* box = CreateBoxObject(4, 2, 3);
    auto* leaf = new SimpleLeaf(box, false);
    Box3 b;
    leaf->GetLocalBoundBox(0, &node, &leafView, b);
    BuildBoxMesh(box->mesh, 8, 8, 8);  // unannounced: the leaf keeps its box

    RemapDir* remap = NewRemapDir();
    auto* clone = static_cast<SimpleLeaf*>(leaf->Clone(*remap));
    remap->DeleteThis();
    Box3 original, copied;
    leaf->GetLocalBoundBox(0, &node, &leafView, original);
    clone->GetLocalBoundBox(0, &node, &leafView, copied);
    EXPECT_EQ(original, kBox);
    EXPECT_EQ(copied, Box3(Point3(-4, -4, 0), Point3(4, 4, 8)));  // its copy's box, computed afresh
    clone->DeleteThis();
    leaf->DeleteThis();
}

// A temporary leaf that the host's own references put into a composite
// serves only until the first walk disposes of it: every walk copes with it
// going mid-walk, leaving a hole, and the other components stay.
TEST_F(SimpleLeafDisplayTest, ATemporaryLeafInACompositeGoesAtTheFirstWalk) {
    using Walk = void (*)(DisplayTestComposite&, INode&, ViewExp&);
    struct Case {
        const char* what;
        Walk walk;
    } cases[] = {
        {"display", [](DisplayTestComposite& c, INode& n, ViewExp& v) { c.Display(0, &n, &v, 0); }},
        {"object hit test",
         [](DisplayTestComposite& c, INode& n, ViewExp& v) {
             IPoint2 p{100, 100};
             c.HitTest(0, &n, POINT_RGN, 1, 0, &p, &v);
         }},
        {"component hit test",
         [](DisplayTestComposite& c, INode& n, ViewExp& v) {
             IPoint2 p{100, 100};
             ModContext context;
             c.HitTest(0, &n, POINT_RGN, 1, 0, &p, &v, &context);
         }},
        {"deformation box",
         [](DisplayTestComposite& c, INode&, ViewExp&) {
             Box3 b;
             c.GetDeformBBox(0, b, nullptr, 0);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* c = new DisplayTestComposite();
        c->AddComponent(CreateBoxObject(2, 2, 2));
        Tally tally;
        Object* leaf = SimpleLeaf::CreateLeaf(new TestObject(&tally), false, true);
        ASSERT_EQ(c->ReplaceReference(3, leaf), REF_SUCCEED);
        ASSERT_EQ(c->ReplaceReference(4, new FixedMatrix3Control()), REF_SUCCEED);
        c->AddComponent(CreateBoxObject(2, 2, 2));
        INode holder;
        holder.SetObjectRef(c);
        k.walk(*c, holder, leafView);
        EXPECT_EQ(tally.destroyed, 1);  // the leaf went, and its object with it
        EXPECT_EQ(WalkOrder(*c), (std::vector<int>{0, 2}));
        EXPECT_EQ(c->NumRefCols(), 3);
        Box3 b;
        c->GetLocalBoundBox(0, &holder, &leafView, b);
        EXPECT_EQ(b, Box3(Point3(-1, -1, 0), Point3(1, 1, 2)));
        holder.SetObjectRef(nullptr);
    }
}

// When the wrapped object is deleted (through DeleteMe or outright) the
// leaf is empty, and what encloses it hears of the change: a composite
// holding the leaf does not serve the object from its caches.
TEST_F(SimpleLeafDisplayTest, AWrappedObjectDeletedLeavesAnEmptyLeafAndTellsItsDependents) {
    for (bool outright : {false, true}) {
        SCOPED_TRACE(outright ? "DeleteThis" : "DeleteMe");
        auto* c = new DisplayTestComposite();
        TriObject* wrapped = CreateBoxObject(4, 2, 3);
        auto* leaf = new SimpleLeaf(wrapped, false);
        c->AddComponent(leaf, TransMatrix(Point3(10, 0, 0)));
        c->AddComponent(CreateBoxObject(4, 2, 3));
        Mesh mesh;
        c->CombineComponentMeshes(0, mesh);
        EXPECT_EQ(mesh.getNumFaces(), 24);
        Box3 before, own;
        c->GetLocalBoundBox(0, &node, &leafView, before);
        leaf->GetLocalBoundBox(0, &node, &leafView, own);
        Box3 both = kBox;
        both += kBox * TransMatrix(Point3(10, 0, 0));
        EXPECT_EQ(before, both);

        if (outright)
            wrapped->DeleteThis();
        else
            wrapped->DeleteMe();
        EXPECT_EQ(leaf->GetLeafObject(), nullptr);
        EXPECT_EQ(leaf->NumSubs(), 1);
        Box3 leafBox;
        leaf->GetLocalBoundBox(0, &node, &leafView, leafBox);
        EXPECT_TRUE(leafBox.IsEmpty());
        Mesh after;
        c->CombineComponentMeshes(0, after);
        EXPECT_EQ(after.getNumFaces(), 12);
        Box3 box;
        c->GetLocalBoundBox(0, &node, &leafView, box);
        EXPECT_EQ(box, kBox);
        c->DeleteThis();
    }
}
