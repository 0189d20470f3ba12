// How a composite answers changes in its components, its validity over
// time, and its components seen as pipeline branches.
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

namespace {

// Checks that a composite gives up what it has cached when a component changes, keeps it when the
// message does not call for that, and leaves holes where components go. Filled builds three boxes
// at x = 0, 2 and 4 and runs the queries that fill the caches. A test then causes a change, by
// Send, which calls NotifyRefChanged directly, or through the references and objects themselves,
// and reads validities, flags, box and slots. Composites made with new are released by DeleteThis
// after the last look at them.
class NotificationTest : public GeometryTest {
protected:
    // Three boxes, each component filled in every cache.
    GeometryTestComposite* Filled() {
        // A box has 12 faces and reaches 0.5 to the right of its position, so the three together
        // have 36 faces and end at x = 4 + 0.5 = 4.5. Tests below count on these numbers.
        auto* c = new GeometryTestComposite();
        for (int i = 0; i < 3; ++i) c->AddComponent(CreateBoxObject(1, 1, 1), TransMatrix(Point3(2.0f * i, 0, 0)));
        Fill(*c);
        return c;
    }
    // The results are thrown away; the calls matter for what they leave in the caches. The box is
    // set by hand and is not the real extent, so a test that wants the real one has to empty it
    // first.
    static void Fill(GeometryTestComposite& c) {
        Mesh mesh;
        BezierShape shape;
        c.CombineComponentMeshes(0, mesh);
        c.CombineComponentShapes(0, shape);
        c.ObjectValidity(0);
        c.HasOnlyShapeOperands(0);
        c.BBoxCache() = Box3(Point3(0, 0, 0), Point3(1, 1, 1));
    }
    static RefResult Send(GeometryTestComposite& c, RefMessage message, PartID part,
                          ReferenceTarget* target = nullptr) {
        return c.NotifyRefChanged(FOREVER, target, part, message, 1);
    }
};

}  // namespace

// The mask decides only about the box: 0x2 or 0x1000 in it empties the box, while validities and
// operand flags go with every mask tried. 0x100000002 still contains 0x2 and empties it;
// 0x100000000 has neither bit and does not.
TEST_F(NotificationTest, AChangeEmptiesTheCachesAndTheBoxByItsPartMask) {
    struct Case {
        PartID part;
        bool boxEmptied;
    };
    for (const Case& k : {Case{0x2, true}, Case{0x1000, true}, Case{0x1002, true}, Case{0x4, false},
                          Case{0x100000002ull, true}, Case{0x100000000ull, false}}) {
        GeometryTestComposite* c = Filled();
        // Makes sure there is something to lose; with caches empty from the start the expectations
        // below would prove nothing.
        ASSERT_TRUE(c->MeshValid().InInterval(0));
        ASSERT_NE(c->OperandFlags(), 0u);
        EXPECT_EQ(Send(*c, REFMSG_CHANGE, k.part), REF_SUCCEED);
        EXPECT_TRUE(c->MeshValid().Empty()) << std::hex << k.part;
        EXPECT_TRUE(c->ShapeValid().Empty());
        EXPECT_TRUE(c->ObjValid().Empty());
        EXPECT_EQ(c->OperandFlags(), 0u);
        EXPECT_EQ(c->BBoxCache().IsEmpty(), k.boxEmptied) << std::hex << k.part;
        c->DeleteThis();
    }
}

// A plug-in deriving from the composite may fill or change its rows through
// the reference system alone, which sends the composite no message; what
// was built from the old slots must not be served after that.
TEST_F(NotificationTest, ASlotChangedThroughTheReferencesEmptiesTheCaches) {
    struct Case {
        const char* what;
        void (*change)(GeometryTestComposite&);
        int faces;    // of the combined mesh afterwards
        float right;  // the box's right edge afterwards
        BOOL shape;   // IsShapeObject afterwards
    };
    // Expected numbers follow from Filled: a fourth box at x = 10 gives 4 * 12 = 48 faces and the
    // edge 10.5; component 0 moved to x = 20 keeps 36 faces and gives 20.5; circles of radius 1
    // end at 4 + 1 = 5.
    const Case cases[] = {
        {"a column added",
         [](GeometryTestComposite& c) { c.AddComponent(CreateBoxObject(1, 1, 1), TransMatrix(Point3(10, 0, 0))); }, 48,
         10.5f, 0},
        {"a controller replaced",
         [](GeometryTestComposite& c) {
             // Column i has its object in reference 1 + 2 * i and its controller in 2 + 2 * i, so
             // reference 2 is the controller of component 0.
             c.ReplaceReference(2, new FixedMatrix3Control(TransMatrix(Point3(20, 0, 0))));
         },
         36, 20.5f, 0},
        {"every object replaced by a shape",
         [](GeometryTestComposite& c) {
             for (int i = 0; i < 3; ++i) c.ReplaceReference(1 + 2 * i, CreateCircleShape(1.0f));
         },
         78, 5.0f, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        GeometryTestComposite* c = Filled();
        // Drops the box set by Fill, so that the next call works out the real one. Its edge, 4.5,
        // is what a stale cache would answer after the change.
        c->BBoxCache().Init();
        Box3 box;
        c->GetLocalBoundBox(0, nullptr, nullptr, box);
        ASSERT_FLOAT_EQ(box.pmax.x, 4.5f);
        k.change(*c);
        Mesh mesh;
        c->CombineComponentMeshes(0, mesh);
        EXPECT_EQ(mesh.getNumFaces(), k.faces);
        box.Init();
        c->GetLocalBoundBox(0, nullptr, nullptr, box);
        EXPECT_FLOAT_EQ(box.pmax.x, k.right);
        EXPECT_EQ(c->IsShapeObject(), k.shape);
        c->DeleteThis();
    }
}

// While classifying, even a change of all parts is passed over, although the same message would
// otherwise empty every cache, the box included.
TEST_F(NotificationTest, ChangesArrivingWhileClassifyingChangeNothing) {
    GeometryTestComposite* c = Filled();
    const unsigned int flags = c->OperandFlags();
    c->SetClassifying(true);
    Send(*c, REFMSG_CHANGE, PART_ALL);
    EXPECT_TRUE(c->MeshValid().InInterval(0));
    EXPECT_TRUE(c->ObjValid().InInterval(0));
    EXPECT_EQ(c->OperandFlags(), flags);
    EXPECT_FALSE(c->BBoxCache().IsEmpty());
    c->SetClassifying(false);
    c->DeleteThis();
}

TEST_F(NotificationTest, AComponentObjectChangingReachesTheComposite) {
    auto* c = new GeometryTestComposite();
    // The composite refers to the pipeline and not to the modifier, so a new amount has to pass
    // through the DerivedObject to reach it. A mesh kept from amount 1 would still end at z = 1.
    auto* extrude = new ExtrudeModifier(1.0f);
    auto* pipe = new DerivedObject(CreateRectangleShape(2, 2));
    pipe->AddModifier(extrude);
    c->AddComponent(pipe);
    Mesh before, after;
    c->CombineComponentMeshes(0, before);
    extrude->SetAmount(4.0f);  // travels up through the pipeline
    EXPECT_TRUE(c->MeshValid().Empty());
    c->CombineComponentMeshes(0, after);
    EXPECT_EQ(after.getBoundingBox().pmax.z, 4.0f);
    c->DeleteThis();
}

TEST_F(NotificationTest, OtherMessagesAreAnsweredWithSuccessAndChangeNothing) {
    GeometryTestComposite* c = Filled();
    for (RefMessage m : {REFMSG_SUBANIM_STRUCTURE_CHANGED, REFMSG_BEGIN_EDIT, REFMSG_TEST_DEPENDENCY, 0x12345u})
        EXPECT_EQ(Send(*c, m, PART_ALL, c->GetReference(0, 1)), REF_SUCCEED);
    EXPECT_TRUE(c->MeshValid().InInterval(0));
    EXPECT_EQ(WalkOrder(*c), (std::vector<int>{0, 1, 2}));
    c->DeleteThis();
}

// Deleted through DeleteMe, or outright with DeleteThis (the composite then
// hears of it while the object is being destroyed, no longer an object).
TEST_F(NotificationTest, ADeletedObjectLeavesAHoleAndDropsItsController) {
    for (bool outright : {false, true}) {
        SCOPED_TRACE(outright ? "DeleteThis" : "DeleteMe");
        GeometryTestComposite* c = Filled();
        // Both pointers are read before the deletion because the slots are null afterwards. From
        // then on object is gone, and only the slots are looked at.
        auto* object = static_cast<Object*>(c->GetReference(0, 1));
        auto* control = c->GetReference(1, 1);
        ChangeWatcher controlWatcher(control);  // keeps the controller to look at
        if (outright)
            object->DeleteThis();
        else
            object->DeleteMe();
        EXPECT_EQ(WalkOrder(*c), (std::vector<int>{0, 2}));
        EXPECT_EQ(c->NumRefCols(), 3);
        EXPECT_EQ(c->GetReference(0, 1), nullptr);
        EXPECT_EQ(c->GetReference(1, 1), nullptr);
        EXPECT_EQ(c->LinkCount(control), 0);
        // The name stays with the hole here, whereas a removal request clears it as well.
        EXPECT_EQ(c->GetOpName(1), WStr(L"part"));
        // What was built with the object is not served any more.
        EXPECT_TRUE(c->MeshValid().Empty());
        Mesh mesh;
        c->CombineComponentMeshes(0, mesh);
        EXPECT_EQ(mesh.getNumFaces(), 24);
        c->DeleteThis();
        // The composite no longer links to the controller, so deleting the composite did not take
        // it along and the test has to.
        control->DeleteMe();
    }
}

// The counterpart of losing the object: without a controller component 2 is no longer walked, yet
// its object stays in the slot with the composite's one link to it.
TEST_F(NotificationTest, ADeletedControllerLeavesAHoleAndKeepsTheObject) {
    GeometryTestComposite* c = Filled();
    auto* object = c->GetReference(0, 2);
    c->GetReference(1, 2)->DeleteMe();
    EXPECT_EQ(WalkOrder(*c), (std::vector<int>{0, 1}));
    EXPECT_EQ(c->GetReference(1, 2), nullptr);
    EXPECT_EQ(c->GetReference(0, 2), object);
    EXPECT_EQ(c->LinkCount(object), 1);
    EXPECT_EQ(c->NumRefCols(), 3);
    c->DeleteThis();
}

// The removal request takes out the component whose object is the target (a hole, as by Remove,
// undoable under an open hold) and stops there; for any other target it removes nothing.
TEST_F(NotificationTest, ARemovalRequestRemovesTheComponentOfItsTarget) {
    GeometryTestComposite* c = Filled();
    // An object the composite does not hold. It never becomes a component, so the test deletes it
    // itself.
    auto* stranger = CreateBoxObject(1, 1, 1);
    EXPECT_EQ(Send(*c, REFMSG_REMOVE_COMPONENT, PART_ALL, stranger), REF_SUCCEED);
    EXPECT_EQ(WalkOrder(*c), (std::vector<int>{0, 1, 2}));
    stranger->DeleteThis();

    ReferenceTarget* object = c->GetReference(0, 1);
    theHold.Begin();
    EXPECT_EQ(Send(*c, REFMSG_REMOVE_COMPONENT, PART_ALL, object), REF_STOP);
    theHold.Accept(L"remove");
    EXPECT_EQ(WalkOrder(*c), (std::vector<int>{0, 2}));
    EXPECT_EQ(c->NumRefCols(), 3);
    EXPECT_EQ(c->GetReference(0, 1), nullptr);
    EXPECT_EQ(c->ComponentName(1), nullptr);
    EXPECT_TRUE(c->MeshValid().Empty());

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(WalkOrder(*c), (std::vector<int>{0, 1, 2}));
    // The same pointer must come back, so the removal may not destroy the object while the hold
    // can still undo it.
    EXPECT_EQ(c->GetReference(0, 1), object);
    EXPECT_EQ(c->GetOpName(1), WStr(L"part"));
    // Empties the global hold before the composite goes, so that no undo step is left for a
    // deleted composite.
    theHold.Reset();
    c->DeleteThis();
}

TEST_F(NotificationTest, ValidityIsTheComponentsIntersectionAndIsCached) {
    auto* c = new GeometryTestComposite();
    TriObject* a = CreateBoxObject(1, 1, 1);
    TriObject* b = CreateBoxObject(1, 1, 1);
    a->SetChannelValidity(GEOM_CHAN_NUM, Interval(0, 50));
    b->SetChannelValidity(TOPO_CHAN_NUM, Interval(10, 100));
    c->AddComponent(a);
    c->SetHidden(c->AddComponent(b));  // hidden components count here
    // [0, 50] and [10, 100], set on different channels, overlap in [10, 50].
    EXPECT_EQ(c->ObjectValidity(20), Interval(10, 50));
    // Inside the cached interval the components are not asked again.
    b->SetChannelValidity(TOPO_CHAN_NUM, Interval(15, 100));
    EXPECT_EQ(c->ObjectValidity(30), Interval(10, 50));
    c->Invalidate(PART_GEOM);
    // Only after Invalidate is the new start of b seen: [0, 50] and [15, 100] give [15, 50].
    EXPECT_EQ(c->ObjectValidity(30), Interval(15, 50));
    c->DeleteThis();
    GeometryTestComposite empty;
    EXPECT_EQ(empty.ObjectValidity(0), FOREVER);
}

TEST_F(NotificationTest, PipeBranchesCountAllOrTheSelectedComponents) {
    GeometryTestComposite* c = Filled();
    c->SetSelected(2);
    EXPECT_EQ(c->NumPipeBranches(false), 3);
    EXPECT_EQ(c->NumPipeBranches(true), 1);
    // With true, the index counts selected components only: 0 is component 2, and 1 is already
    // past the end.
    EXPECT_EQ(c->GetPipeBranch(0, true), c->GetReference(0, 2));
    EXPECT_EQ(c->GetPipeBranch(1, true), nullptr);
    EXPECT_EQ(c->GetPipeBranch(1, false), c->GetReference(0, 1));
    EXPECT_EQ(c->GetPipeBranch(-1, false), nullptr);

    INode node;
    EXPECT_EQ(c->GetBranchINode(0, &node, 1, true), &node);
    INode* branch = c->GetBranchINode(0, &node, 0, true);
    // The cast below holds only for a wrapper, so the test stops if the node itself came back, as
    // it does for an index past the end.
    ASSERT_NE(branch, &node);
    auto* transformed = static_cast<INodeTransformed*>(branch);
    EXPECT_EQ(branch->GetActualINode(), &node);
    EXPECT_EQ(transformed->flag, 1);
    EXPECT_EQ(transformed->GetTransform(), TransMatrix(Point3(4, 0, 0)));
    DeleteINodeTransformed(transformed);
    c->DeleteThis();
}

TEST_F(NotificationTest, AComponentIsEvaluatedThroughItsPipeline) {
    auto* c = new GeometryTestComposite();
    auto* pipe = new DerivedObject(CreateCircleShape(1));
    pipe->AddModifier(new ExtrudeModifier(1.0f));
    c->AddComponent(pipe);
    Object* evaluated = c->EvalPipeObj(0, pipe).obj;
    EXPECT_EQ(evaluated, pipe->Eval(0).obj);
    // The bare circle is a shape; a TriObject shows that the modifier was applied.
    EXPECT_NE(dynamic_cast<TriObject*>(evaluated), nullptr);
    EXPECT_EQ(c->EvalPipeObj(0, nullptr).obj, nullptr);
    c->DeleteThis();
}
