// The classification of a composite's components as shapes or not, and the
// three answers built on it.
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The last two kinds are both pipelines over a rectangle: with an extrusion the result is a mesh,
// without a modifier it stays a shape.
enum Kind { kMesh, kShape, kRenderableShape, kShapeMadeMesh, kShapeKeptShape };

// Makes a new object at each call, so a kind listed twice in a case gives two separate components.
Object* Make(Kind kind) {
    switch (kind) {
        case kMesh:
            return CreateBoxObject(1, 1, 1);
        case kShape:
            return CreateCircleShape(1);
        case kRenderableShape: {
            SplineShape* s = CreateCircleShape(1);
            s->MakeRenderParams()->renderable = true;
            return s;
        }
        case kShapeMadeMesh: {
            auto* pipe = new DerivedObject(CreateRectangleShape(1, 1));
            pipe->AddModifier(new ExtrudeModifier(1));
            return pipe;
        }
        case kShapeKeptShape:
            return new DerivedObject(CreateRectangleShape(1, 1));
    }
    return nullptr;
}

// Runs fn while the hold is undoing.
class DuringUndo : public RestoreObj {
public:
    explicit DuringUndo(std::function<void()> fn) : fn_(std::move(fn)) {}
    // Undo calls this on what was put in the hold, so the function runs in the middle of the undo.
    void Restore(int) override { fn_(); }
    void Redo() override {}

private:
    std::function<void()> fn_;
};

class ClassificationTest : public GeometryTest {
protected:
    // Adds the components in the order listed, which matters because the walk can stop early. The
    // caller ends the composite with DeleteThis.
    GeometryTestComposite* Of(std::initializer_list<Kind> kinds) {
        auto* c = new GeometryTestComposite();
        for (Kind k : kinds) c->AddComponent(Make(k));
        return c;
    }
};

}  // namespace

// A mixed row's flags are the union of its parts' for the components looked at: 0x15 for a shape
// and 0x0B for a mesh give 0x1F. In these rows the answer is "only shapes" where 0x10 is set
// without 0x08, "shape" where 0x10 is set, and "renderable" where 0x02 or 0x20 is set.
TEST_F(ClassificationTest, BitsAndAnswers) {
    struct Case {
        const char* what;
        std::vector<Kind> kinds;
        unsigned int flags;
        bool onlyShapes;
        BOOL shape;
        int renderable;
    };
    const Case cases[] = {
        {"empty", {}, 0x01, false, 0, 0},
        {"meshes", {kMesh, kMesh}, 0x0B, false, 0, 1},
        {"shapes", {kShape, kShape}, 0x15, true, 1, 0},
        {"a renderable shape", {kShape, kRenderableShape}, 0x35, true, 1, 1},
        {"a shape and a mesh", {kShape, kMesh}, 0x1F, false, 1, 1},
        // The extruded mesh is what renders, and meshes render.
        {"a shape whose pipeline makes a mesh", {kShapeMadeMesh}, 0x2D, false, 0, 1},
        {"a shape whose pipeline keeps it a shape", {kShapeKeptShape}, 0x15, true, 1, 0},
        {"shapes, one made a mesh", {kShape, kShapeMadeMesh}, 0x3D, false, 1, 1},
        // Stops once every kind is seen: the renderable shape after is not looked at.
        {"a shape, a mesh, then a renderable shape", {kShape, kMesh, kRenderableShape}, 0x1F, false, 1, 1},
        {"a renderable shape first", {kRenderableShape, kMesh, kShape}, 0x3F, false, 1, 1},
    };
    for (const Case& k : cases) {
        auto* c = new GeometryTestComposite();
        for (Kind kind : k.kinds) c->AddComponent(Make(kind));
        // Asked first, so that the flags read next are those its walk has gathered.
        EXPECT_EQ(c->HasOnlyShapeOperands(0), k.onlyShapes) << k.what;
        EXPECT_EQ(c->OperandFlags(), k.flags) << k.what;
        EXPECT_EQ(c->IsShapeObject(), k.shape) << k.what;
        EXPECT_EQ(c->IsRenderable(), k.renderable) << k.what;
        c->DeleteThis();
    }
}

TEST_F(ClassificationTest, TheCompositesOwnRenderingSettingsAnswerWhenNoComponentRenders) {
    GeometryTestComposite* c = Of({kShape, kShapeKeptShape});
    EXPECT_EQ(c->IsRenderable(), 0);
    // Neither component renders, and no invalidation is called for between the two questions, so
    // the second answer shows that the composite's own setting is looked up outside the component
    // bits.
    c->MakeRenderParams()->renderable = true;
    EXPECT_EQ(c->IsRenderable(), 1);
    c->DeleteThis();
}

TEST_F(ClassificationTest, BitsAreKeptUntilTheNextInvalidation) {
    GeometryTestComposite* c = Of({kShape, kMesh});
    EXPECT_FALSE(c->HasOnlyShapeOperands(0));
    c->SetHidden(1);
    EXPECT_FALSE(c->HasOnlyShapeOperands(0));  // nothing told the composite
    // The next walk leaves out the hidden mesh and finds just the shape, so the answer turns true.
    c->Invalidate(PART_ALL);
    EXPECT_TRUE(c->HasOnlyShapeOperands(0));
    // Bits given from outside (as a loaded scene gives them) are answered as they stand.
    c->SetOperandFlags(0x0B);
    // 0x0B is what two meshes give. The visible component is still a shape, but no new walk
    // corrects the bits.
    EXPECT_FALSE(c->IsShapeObject());
    c->DeleteThis();
}

TEST_F(ClassificationTest, NothingIsWalkedWhileASceneLoads) {
    GeometryTestComposite* c = Of({kShape});
    GeometryTestComposite::SetLoadInProgress(true);
    // The refusal leaves even 0x01 unset, so it is not kept as an answer and the first question
    // after loading walks.
    EXPECT_FALSE(c->HasOnlyShapeOperands(0));
    EXPECT_EQ(c->OperandFlags(), 0u);
    // The switch is set on the class and not on c, so leaving it on could reach composites made
    // later.
    GeometryTestComposite::SetLoadInProgress(false);
    EXPECT_TRUE(c->HasOnlyShapeOperands(0));
    c->DeleteThis();
}

TEST_F(ClassificationTest, NothingIsWalkedWhileTheHoldUndoes) {
    GeometryTestComposite* c = Of({kShape});
    // Both start values are the opposite of what is expected, so the test also fails if the
    // restore function never runs.
    bool during = true;
    unsigned int flagsDuring = 1;
    theHold.Begin();
    theHold.Put(new DuringUndo([&] {
        during = c->HasOnlyShapeOperands(0);
        flagsDuring = c->OperandFlags();
    }));
    theHold.Accept(L"probe");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_FALSE(during);
    EXPECT_EQ(flagsDuring, 0u);
    EXPECT_TRUE(c->HasOnlyShapeOperands(0));
    c->DeleteThis();
}

TEST_F(ClassificationTest, AQueryDuringTheWalkAnswersFromTheBitsGatheredSoFar) {
    // A shape that asks the composite back when asked whether it renders.
    class Curious : public SplineShape {
    public:
        int IsRenderable() override {
            if (composite) {
                flagsSeen = composite->OperandFlags();
                shapeSeen = composite->IsShapeObject();
            }
            // Zero keeps 0x20 out of the final flags.
            return 0;
        }
        GeometryTestComposite* composite = nullptr;
        unsigned int flagsSeen = 0;
        BOOL shapeSeen = 0;
    };
    auto* c = new GeometryTestComposite();
    auto* curious = new Curious();
    curious->composite = c;
    // The box goes first so that its bits are there when the second component asks back: 0x0A from
    // the box and 0x14 from the shape make 0x1E.
    c->AddComponent(CreateBoxObject(1, 1, 1));
    c->AddComponent(curious);
    EXPECT_FALSE(c->HasOnlyShapeOperands(0));
    EXPECT_EQ(curious->flagsSeen, 0x1Eu);  // no 0x01 yet: the walk is still on
    EXPECT_EQ(curious->shapeSeen, 1);
    EXPECT_EQ(c->OperandFlags(), 0x1Fu);

    c->Invalidate(PART_ALL);
    // With the bits dropped and a walk marked as running, a question starts no walk of its own and
    // answers from nothing. This same rule keeps the query above from recursing.
    c->SetClassifying(true);  // as while a walk runs
    EXPECT_FALSE(c->IsShapeObject());
    EXPECT_EQ(c->OperandFlags(), 0u);
    c->SetClassifying(false);
    c->DeleteThis();
}
