// How deeply composites nest is bounded where nesting is made: adding,
// attaching and loading refuse a chain of objects deeper than
// NestingDepth::kMax, and at the bound every walk that follows nesting by
// recursion (boxes, classification, combining, saving) stays on the stack.
#include "host/foundation/HeapOperators.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/geometry/Mesh.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "leaf/SimpleLeaf.h"
#include "simplecomposite/NestingDepth.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <vector>

using samples::SampleComposite;
using samples::SampleObject;

namespace {

class NestingDepthTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        theHold.Reset();
    }
    void TearDown() override { theHold.Reset(); }
};

bool AddTo(SimpleComposite& c, Object* object) {
    Matrix3 value, parent, old;
    return c.Add(0, object, WStr(L"Part"), value, parent, old, nullptr);
}

// A chain of levels composites made with Add, the innermost holding an
// object: levels + 1 objects deep. Answers the outermost.
SampleComposite* ChainByAdd(int levels) {
    Object* inner = new SampleObject(1);
    SampleComposite* outer = nullptr;
    for (int i = 0; i < levels; ++i) {
        outer = new SampleComposite();
        EXPECT_TRUE(AddTo(*outer, inner)) << i;
        inner = outer;
    }
    return outer;
}

constexpr unsigned int kKnownNotShape = 0x0B;  // classified: components that are no shapes

}  // namespace

TEST_F(NestingDepthTest, CountsTheObjectsAlongTheLongestChain) {
    auto* part = new SampleObject(1);
    auto* inner = new SampleComposite();
    samples::AppendComponent(*inner, part, 0, L"Part");
    auto* leaf = new SimpleLeaf(inner, false);
    auto* outer = new SampleComposite();
    samples::AppendComponent(*outer, leaf, 0, L"Leaf");
    samples::AppendComponent(*outer, new SampleObject(2), 0, L"Flat");
    Scene scene;
    scene.CreateNode(outer, L"Outer");

    NestingDepth depth;
    EXPECT_EQ(depth.Below(outer), 4);  // outer, leaf, inner, part
    EXPECT_EQ(depth.Below(part), 1);
    EXPECT_EQ(depth.Above(part), 4);   // the node counts nothing
    EXPECT_EQ(depth.Above(outer), 1);
    EXPECT_EQ(depth.Through(inner), 4);
    EXPECT_EQ(depth.Below(nullptr), 0);
}

// Add and AttachObject take a chain up to the bound and refuse (false,
// nothing changed, no undo entry) one that would go past it, counting the
// levels above the composite that takes it too.
TEST_F(NestingDepthTest, AddingAndAttachingRefuseNestingPastTheBound) {
    constexpr int kMax = NestingDepth::kMax;
    SampleComposite* deepest = ChainByAdd(kMax - 1);  // kMax objects deep
    {
        auto* top = new SampleComposite();
        EXPECT_FALSE(AddTo(*top, deepest));
        EXPECT_EQ(top->NumRefCols(), 0);
        top->DeleteThis();
    }
    SampleComposite* fits = ChainByAdd(kMax - 2);
    auto* holder = new SampleComposite();
    EXPECT_TRUE(AddTo(*holder, fits));  // kMax deep with the holder
    Scene scene;
    INode* deepNode = scene.CreateNode(deepest, L"Deep");
    // Attaching the deepest chain's components: kMax - 1 below the target.
    auto* flat = new SampleComposite();
    scene.CreateNode(flat, L"Flat");
    Matrix3 tm;
    EXPECT_TRUE(flat->AttachObject(0, deepNode, tm, false));
    EXPECT_EQ(flat->NumRefCols(), 1);
    // The same into a composite that is itself a component: one too many.
    auto* nested = new SampleComposite();
    auto* around = new SampleComposite();
    samples::AppendComponent(*around, nested, 0, L"Nested");
    scene.CreateNode(around, L"Around");
    const int entries = theHold.NumUndoEntries();
    EXPECT_FALSE(nested->AttachObject(0, deepNode, tm, false));
    EXPECT_EQ(nested->NumRefCols(), 0);
    EXPECT_EQ(theHold.NumUndoEntries(), entries);
    INode* plain = scene.CreateNode(ChainByAdd(kMax - 2), L"Plain");  // kMax - 1 deep
    EXPECT_FALSE(nested->Add(0, plain, tm, false));
    EXPECT_EQ(nested->NumRefCols(), 0);
    holder->DeleteThis();
}

// The row/column reference operations of the composite keep the same bound:
// a chain made through them goes up to kMax objects, and one more is
// refused (REF_FAIL) with the old component kept, counting the levels above
// the composite too.
TEST_F(NestingDepthTest, TheReferenceRowsRefuseNestingPastTheBound) {
    constexpr int kMax = NestingDepth::kMax;
    // kMax objects deep, made only through the rows.
    Object* inner = new SampleObject(1);
    for (int i = 0; i < kMax - 1; ++i) {
        auto* c = new SampleComposite();
        IRefArray& rows = *c;
        ASSERT_EQ(rows.MakeRefByID(FOREVER, 0, 0, inner), REF_SUCCEED) << i;
        ASSERT_EQ(rows.MakeRefByID(FOREVER, 1, 0, new FixedMatrix3Control()), REF_SUCCEED) << i;
        inner = c;
    }
    Object* deepest = inner;
    Scene scene;
    scene.CreateNode(deepest, L"Deep");

    auto* top = new SampleComposite();
    scene.CreateNode(top, L"Top");
    auto* flat = new SampleObject(2);
    samples::AppendComponent(*top, flat, 0, L"Flat");
    IRefArray& rows = *top;
    for (int deleteOld : {0, 1}) {
        SCOPED_TRACE(deleteOld);
        EXPECT_EQ(rows.ReplaceReference(0, 0, deepest, deleteOld), REF_FAIL);
        EXPECT_EQ(rows.GetReference(0, 0), flat);
        EXPECT_EQ(top->LinkCount(flat), 1);
    }
    EXPECT_EQ(rows.MakeRefByID(FOREVER, 0, 1, deepest), REF_FAIL);
    EXPECT_EQ(top->NumRefCols(), 1);
    EXPECT_EQ(top->LinkCount(deepest), 0);

    // One level less fits in top, but not once top is itself a component.
    Object* fits = static_cast<Object*>(static_cast<IRefArray*>(static_cast<SampleComposite*>(deepest))
                                            ->GetReference(0, 0));
    EXPECT_EQ(rows.ReplaceReference(0, 0, fits, 0), REF_SUCCEED);
    EXPECT_EQ(rows.GetReference(0, 0), fits);
    EXPECT_EQ(rows.ReplaceReference(0, 0, flat, 0), REF_SUCCEED);  // fits handed back: deepest still holds it
    auto* around = new SampleComposite();
    samples::AppendComponent(*around, top, 0, L"Top");
    scene.CreateNode(around, L"Around");
    EXPECT_EQ(rows.ReplaceReference(0, 0, fits, 1), REF_FAIL);
    EXPECT_EQ(rows.GetReference(0, 0), flat);
}

// At the bound the recursive walks work (the sanitizer build runs them with
// its larger frames), and the chain goes through a file and back.
TEST_F(NestingDepthTest, AChainAtTheBoundIsWalkedSavedAndLoaded) {
    SampleComposite* top = ChainByAdd(NestingDepth::kMax - 1);
    Scene scene;
    scene.CreateNode(top, L"Top");
    Box3 box;
    top->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_EQ(top->SuperClassID(), GEOMOBJECT_CLASS_ID);
    Mesh mesh;
    top->CombineComponentMeshes(0, mesh);
    (void)top->Eval(0);
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    ASSERT_FALSE(bytes.empty());
    Scene loaded;
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, loaded, &message), IO_OK) << message.data();
    EXPECT_EQ(samples::SaveSceneBytes(loaded), bytes);
}

// A file nesting 20,000 composites (made through the reference rows, which
// the bound does not guard, with the classification known so that saving
// does not walk it) is refused with a message, frees what it made and
// leaves the open scene as it was.
TEST_F(NestingDepthTest, LoadingAFileNestingDeeperThanTheBoundFails) {
    constexpr int kLevels = 20000;
    std::vector<unsigned char> bytes;
    {
        std::vector<SampleComposite*> chain;
        auto* part = new SampleObject(1);
        Object* inner = part;
        for (int i = 0; i < kLevels; ++i) {
            auto* c = new SampleComposite();
            samples::AppendComponent(*c, inner, 0, nullptr);
            c->OperandFlags() = kKnownNotShape;
            chain.push_back(c);
            inner = c;
        }
        Scene scene;
        scene.CreateNode(chain.back(), L"Deep");
        bytes = samples::SaveSceneBytes(scene);
        // Taken apart one level at a time: freeing the top would free the
        // chain by recursion. The scene frees the top.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ReplaceReference(1, nullptr, 0);
        for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->DeleteThis();
        part->DeleteThis();
    }
    ASSERT_FALSE(bytes.empty());
    Scene scene;
    auto* before = new SampleObject(42);
    scene.CreateNode(before, L"Before");
    const long blocks = TavloHeap::LiveBlocks();
    ILoad iload(bytes);
    WStr message;
    EXPECT_EQ(SceneFile::Load(iload, scene, &message), IO_ERROR);
    EXPECT_NE(message.str().find(L"nested"), std::wstring::npos) << message.data();
    EXPECT_EQ(scene.NodeCount(), 1);
    EXPECT_EQ(scene.GetNode(0)->GetObjectRef(), before);
    EXPECT_EQ(TavloHeap::LiveBlocks(), blocks);
}
