// Changes inside a composite reach what encloses it, and undo and redo of
// them too: an outer composite's combined mesh and box follow a removal, a
// deleted component object or an attach in the composite nested in it, and
// their undo and redo.
#include "component/ComponentIterator.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using scenetest::EditableComposite;

// What the outer composite shows: its combined mesh's size and its box.
struct Shown {
    int verts = 0;
    int faces = 0;
    Point3 low, high;
    bool operator==(const Shown& o) const {
        return verts == o.verts && faces == o.faces && (low - o.low).Length() < 1e-4f &&
               (high - o.high).Length() < 1e-4f;
    }
    bool operator!=(const Shown& o) const { return !(*this == o); }
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.verts << " verts, " << s.faces << " faces, box (" << s.low.x << "," << s.low.y << "," << s.low.z << ")-("
        << s.high.x << "," << s.high.y << "," << s.high.z << ")";
}

class NestedChangeTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        outer = MakeComposite(&outerNode, L"Outer");
        inner = new EditableComposite();
        AddPart(*inner, CreateBoxObject(1, 1, 1), L"Near");
        AddPart(*inner, CreateBoxObject(1, 1, 1), L"Far", TransMatrix(Point3(6, 0, 0)));
        AddPart(*outer, inner, L"Inner");
        AddPart(*outer, CreateBoxObject(1, 1, 1), L"Own", TransMatrix(Point3(0, 3, 0)));
    }
    Shown Look() {
        Shown s;
        Mesh mesh;
        outer->CombineComponentMeshes(0, mesh);
        s.verts = mesh.getNumVerts();
        s.faces = mesh.getNumFaces();
        Box3 box;
        outer->GetLocalBoundBox(0, outerNode, nullptr, box);
        s.low = box.pmin;
        s.high = box.pmax;
        return s;
    }
    void RemoveFromInner(int i) {
        ComponentIterator* it = inner->MakeIterator();
        for (it->First(); !it->IsDone() && it->SubObjIndex() != i; it->Next()) {}
        inner->Remove(*it);
        it->DeleteThis();
    }
    // The change shows at once; undo shows the state before, redo the one after.
    void ExpectUndoRedo(const Shown& before) {
        const Shown after = Look();
        ASSERT_NE(after, before);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(theHold.Undo());
            EXPECT_EQ(Look(), before);
            ASSERT_TRUE(theHold.Redo());
            EXPECT_EQ(Look(), after);
        }
    }

    EditableComposite* outer = nullptr;
    EditableComposite* inner = nullptr;
    INode* outerNode = nullptr;
};

TEST_F(NestedChangeTest, RemovalInsideTheNestedCompositeShowsOutside) {
    const Shown before = Look();
    RemoveFromInner(1);  // no hold: final
    const Shown after = Look();
    EXPECT_NE(after, before);
    EXPECT_LT(after.high.x, 2.0f);

    const Shown again = Look();
    theHold.Begin();
    RemoveFromInner(0);
    theHold.Accept(L"Delete Component");
    ExpectUndoRedo(again);
}

TEST_F(NestedChangeTest, DeletedObjectInsideTheNestedCompositeShowsOutside) {
    const Shown before = Look();
    IRefArray& rows = *inner;
    rows.GetReference(0, 1)->DeleteMe();
    const Shown after = Look();
    EXPECT_NE(after, before);
    EXPECT_LT(after.high.x, 2.0f);
}

// Extracting from the nested composite, removing or hiding, shows outside
// at once and after its undo and redo.
TEST_F(NestedChangeTest, ExtractionFromTheNestedCompositeShowsOutside) {
    SimpleComposite::ip = Editing();
    for (bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hide" : "remove");
        const Shown before = Look();
        inner->SelectOp(1, 1);
        inner->ExtractOperands(0, outerNode, false, hide);
        ExpectUndoRedo(before);
        ASSERT_TRUE(theHold.Undo());
    }
}

TEST_F(NestedChangeTest, UndoneAndRedoneAttachShowsInsideAndOutside) {
    for (EditableComposite* target : {outer, inner}) {
        SCOPED_TRACE(target == outer ? "outer" : "inner");
        const Shown before = Look();
        INode* loose = MakeNode(CreateBoxObject(1, 1, 1), L"Loose", TransMatrix(Point3(0, 0, 9)));
        Matrix3 tm = outerNode->GetObjectTM(0);
        ASSERT_TRUE(target->AttachObject(0, loose, tm, true));
        ExpectUndoRedo(before);
    }
}

}  // namespace
