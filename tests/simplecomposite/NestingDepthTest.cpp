// How deeply composites nest is bounded where nesting is made: adding,
// attaching and loading refuse a chain of objects deeper than
// NestingDepth::kMax, and at the bound every walk that follows nesting by
// recursion (boxes, classification, combining, saving) stays on the stack.
#include "compositebase/NestingDepth.h"
#include "host/foundation/HeapOperators.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/geometry/Mesh.h"
#include "host/graphics/HitRegion.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/MaterialModifier.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "host/viewport/ViewExp.h"
#include "leaf/SimpleLeaf.h"
#include "support/MtlIdFixtures.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if !defined(_MSC_VER)
#include <pthread.h>
#endif

using tavlo::NestingDepth;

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

// Composites and leaves whose slots take whatever the host links: with
// NestingUnchecked they stand for a host whose references keep no bound,
// so that a test can make a chain deeper than the library would.
class UncheckedComposite : public SampleComposite {
public:
    using SampleComposite::SetReference;
    void SetReference(int i, ReferenceTarget* target) override {
        if (i < 1) {
            SampleComposite::SetReference(i, target);
            return;
        }
        static_cast<IRefArray*>(this)->SetReference((i - 1) & 1, (i - 1) >> 1, target);
    }
};
class UncheckedLeaf : public SimpleLeaf {
protected:
    using SimpleLeaf::SetReference;
    void SetReference(int i, RefTargetHandle target) override {
        if (i < 1) {
            SimpleLeaf::SetReference(i, target);
            return;
        }
        leafObject = dynamic_cast<Object*>(target);
    }
};

// levels composites, every tenth level a leaf instead, each holding the
// next, made behind the library's back; innermost first.
std::vector<Object*> DeepChain(int levels, bool withLeaves) {
    const NestingUnchecked unchecked;
    std::vector<Object*> chain;
    Object* inner = new SampleObject(1);
    for (int i = 0; i < levels; ++i) {
        if (withLeaves && i % 10 == 5) {
            auto* leaf = new UncheckedLeaf();
            EXPECT_EQ(leaf->ReplaceReference(1, inner), REF_SUCCEED);
            inner = leaf;
        } else {
            auto* c = new UncheckedComposite();
            samples::AppendComponent(*c, inner, 0, nullptr);
            c->OperandFlags() = kKnownNotShape;
            inner = c;
        }
        chain.push_back(inner);
    }
    return chain;
}

// Takes a chain apart one level at a time (freeing the top would free it by
// recursion) and frees every level but the top, which the caller frees.
void TakeApart(const std::vector<Object*>& chain) {
    auto* part = static_cast<Object*>(chain.front()->GetReference(1));
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->ReplaceReference(1, nullptr, 0);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) chain[i]->DeleteThis();
    part->DeleteThis();
}

// Runs f on a thread with a 1 MiB stack, a worker thread's size.
void OnSmallStack(const std::function<void()>& f) {
#if defined(_MSC_VER)
    std::thread(f).join();  // a program's threads have 1 MiB there
#else
    pthread_attr_t attr;
    ASSERT_EQ(pthread_attr_init(&attr), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attr, 1 << 20), 0);
    pthread_t thread;
    auto run = [](void* arg) -> void* {
        (*static_cast<const std::function<void()>*>(arg))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, run, const_cast<std::function<void()>*>(&f)), 0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
#endif
}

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
    EXPECT_EQ(depth.Above(part), 4);  // the node counts nothing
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
    Object* fits =
        static_cast<Object*>(static_cast<IRefArray*>(static_cast<SampleComposite*>(deepest))->GetReference(0, 0));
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

// A file nesting composites and leaves deeper than the bound (made behind
// the library's back, with the classification known so that saving does not
// walk it) is refused with a message, frees what it made and leaves the open
// scene as it was: a little deeper (refused where the links are made) and
// far deeper (refused before).
TEST_F(NestingDepthTest, LoadingAFileNestingDeeperThanTheBoundFails) {
    for (const int levels : {NestingDepth::kMax, 100, 20000}) {
        SCOPED_TRACE(levels);
        std::vector<unsigned char> bytes;
        {
            const std::vector<Object*> chain = DeepChain(levels, true);
            Scene scene;
            {
                const NestingUnchecked unchecked;
                scene.CreateNode(chain.back(), L"Deep");
            }
            bytes = samples::SaveSceneBytes(scene);
            TakeApart(chain);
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
}

namespace {
// The innermost composite of a chain made by ChainByAdd.
SampleComposite* Innermost(SampleComposite* top) {
    SampleComposite* c = top;
    while (auto* inner = dynamic_cast<SampleComposite*>(static_cast<IRefArray*>(c)->GetReference(0, 0))) c = inner;
    return c;
}

IdSet IdsOf(SimpleComposite& c) {
    IdSet ids;
    bool incomplete = false;
    c.GetMtlIDSet(nullptr, 0, ids, incomplete);
    return ids;
}

SampleComposite* LoadedTop(Scene& scene) {
    for (int i = 0; i < scene.NodeCount(); ++i)
        if (auto* c = dynamic_cast<SampleComposite*>(scene.GetNode(i)->GetObjectRef())) return c;
    return nullptr;
}
}  // namespace

// A user's file: 63 composites around an object given material ID 5 at the
// innermost level, so that the object became a pipeline. The pipeline
// shares its object's level: the file opens with every component and its ID.
TEST_F(NestingDepthTest, TheFileWithAMaterialIdAtTheBoundOpens) {
    const std::string path = std::string(TC_SOURCE_DIR) + "/fuzz/regressions/nesting65-after-setmtlid.scene";
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Scene scene;
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, scene, &message), IO_OK) << message.data();
    SampleComposite* top = LoadedTop(scene);
    ASSERT_TRUE(top);
    int levels = 0;
    for (SampleComposite* c = top; c;) {
        ++levels;
        ASSERT_EQ(c->NumRefCols(), 1) << levels;
        auto* component = static_cast<Object*>(static_cast<IRefArray*>(c)->GetReference(0, 0));
        ASSERT_TRUE(component) << levels;
        auto* inner = dynamic_cast<SampleComposite*>(component);
        if (!inner) {
            EXPECT_EQ(component->SuperClassID(), GEN_DERIVOB_CLASS_ID);
            EXPECT_EQ(IdsOf(*c), IdSet{5});
        }
        c = inner;
    }
    EXPECT_EQ(levels, 63);
    EXPECT_EQ(IdsOf(*top), IdSet{5});
    EXPECT_EQ(NestingDepth().Through(top), NestingDepth::kMax);
    EXPECT_EQ(samples::SaveSceneBytes(scene).empty(), false);
}

// What deepens a component's chain through the public interface keeps the
// bound: a material ID (a pipeline) and another modifier at the bound add no
// level, so the scene saves and opens again; a leaf made in place around the
// innermost object would, and is refused with nothing changed.
TEST_F(NestingDepthTest, APipelineAtTheBoundSavesAndOpensAndALeafThereIsRefused) {
    SampleComposite* top = ChainByAdd(NestingDepth::kMax - 1);
    Scene scene;
    scene.CreateNode(top, L"Top");
    SampleComposite* innermost = Innermost(top);
    EXPECT_TRUE(innermost->SetMtlID(nullptr, 3));
    auto* pipeline = dynamic_cast<DerivedObject*>(static_cast<IRefArray*>(innermost)->GetReference(0, 0));
    ASSERT_TRUE(pipeline);
    auto* other = new MaterialModifier();
    other->SetMtlID(0, 5);
    EXPECT_TRUE(pipeline->AddModifier(other));
    EXPECT_EQ(NestingDepth().Through(top), NestingDepth::kMax);

    EXPECT_EQ(innermost->MakeLeaf(pipeline, true), nullptr);
    EXPECT_EQ(static_cast<IRefArray*>(innermost)->GetReference(0, 0), pipeline);
    EXPECT_EQ(pipeline->Dependents(), std::vector<ReferenceMaker*>{innermost});

    const IdSet ids = IdsOf(*top);
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    ASSERT_FALSE(bytes.empty());
    Scene loaded;
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, loaded, &message), IO_OK) << message.data();
    SampleComposite* again = LoadedTop(loaded);
    ASSERT_TRUE(again);
    EXPECT_EQ(IdsOf(*again), ids);
    EXPECT_EQ(samples::SaveSceneBytes(loaded), bytes);
}

// Every public call that links one object around another refuses, past the
// bound, to make the chain deeper, however often it is called: each builds
// on what it made last, 3,000 times.
TEST_F(NestingDepthTest, EveryWayOfLinkingStopsAtTheBound) {
    constexpr int kTries = 3000;
    struct Case {
        const char* name;
        // Puts something around inner; answers the new object, or null when
        // refused.
        std::function<Object*(Object* inner)> wrap;
        int made;  // objects in the chain at the end
    };
    const Case cases[] = {
        {"composite flat ReplaceReference",
         [](Object* inner) -> Object* {
             auto* c = new SampleComposite();
             if (c->ReplaceReference(1, inner) == REF_SUCCEED) return c;
             c->DeleteThis();
             return nullptr;
         },
         NestingDepth::kMax},
        {"leaf ReplaceReference",
         [](Object* inner) -> Object* {
             auto* leaf = new SimpleLeaf();
             if (leaf->ReplaceReference(1, inner) == REF_SUCCEED) return leaf;
             leaf->DeleteThis();
             return nullptr;
         },
         NestingDepth::kMax},
        {"SimpleLeaf::CreateLeaf", [](Object* inner) { return SimpleLeaf::CreateLeaf(inner, false, false); },
         NestingDepth::kMax},
        {"DerivedObject::ReferenceObject",
         [](Object* inner) -> Object* {
             auto* d = new DerivedObject();
             if (d->ReferenceObject(inner)) return d;
             d->DeleteThis();
             return nullptr;
         },
         NestingDepth::kMax + 1},  // the first pipeline shares its object's level
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* top = new SampleObject(1);
        int made = 1;
        for (int i = 0; i < kTries; ++i) {
            if (Object* next = c.wrap(top)) {
                top = next;
                ++made;
            }
        }
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(NestingDepth().Below(top), NestingDepth::kMax);
        top->DeleteMe();
    }

    // In place: whatever held the object holds the new one instead.
    struct InPlace {
        const char* name;
        std::function<bool(Object* inner)> wrap;
    };
    const InPlace inPlace[] = {
        {"TransferReferences",
         [](Object* inner) {
             auto* leaf = new SimpleLeaf(inner, false);
             if (leaf->TransferReferences(inner) == REF_SUCCEED) return true;
             leaf->DeleteMe();
             return false;
         }},
        {"SimpleLeaf::CreateLeaf replacing", [](Object* inner) { return SimpleLeaf::CreateLeaf(inner, true, false); }},
    };
    for (const InPlace& c : inPlace) {
        SCOPED_TRACE(c.name);
        auto* holder = new SampleComposite();
        Scene scene;
        scene.CreateNode(holder, L"Holder");
        samples::AppendComponent(*holder, new SampleObject(1), 0, L"Part");
        int made = 2;
        for (int i = 0; i < kTries; ++i) {
            auto* inner = static_cast<Object*>(static_cast<IRefArray*>(holder)->GetReference(0, 0));
            if (c.wrap(inner)) {
                ++made;
            } else {
                EXPECT_EQ(static_cast<IRefArray*>(holder)->GetReference(0, 0), inner);
            }
        }
        EXPECT_EQ(made, NestingDepth::kMax);
        EXPECT_EQ(NestingDepth().Below(holder), NestingDepth::kMax);
    }
}

// A chain far deeper than the bound, made behind the library's back as a
// host that keeps no bound could link it: every walk that follows nesting
// stops at the bound with a defined answer, on a worker thread's stack.
TEST_F(NestingDepthTest, WalksStopAtTheBoundUnderADeeperChain) {
    for (const bool withLeaves : {false, true}) {
        SCOPED_TRACE(withLeaves);
        const std::vector<Object*> chain = DeepChain(20000, withLeaves);
        auto* top = static_cast<SampleComposite*>(chain.back());
        Scene scene;
        {
            const NestingUnchecked unchecked;
            scene.CreateNode(top, L"Deep");
        }
        OnSmallStack([&] {
            Box3 box;
            top->GetLocalBoundBox(0, nullptr, nullptr, box);
            EXPECT_TRUE(box.IsEmpty());
            Matrix3 tm;
            Box3 deform;
            top->GetDeformBBox(0, deform, &tm, 0);
            EXPECT_TRUE(deform.IsEmpty());
            EXPECT_FALSE(top->ObjectValidity(0).InInterval(0));
            top->OperandFlags() = 0;
            (void)top->SuperClassID();
            (void)top->IsShapeObject();
            (void)top->IsRenderable();
            (void)top->Eval(0);
            (void)top->NumPipeBranches(false);
            (void)top->IsMappable();
            top->SetGenUVW(1, 1);
            top->FreeCaches();
            Mesh mesh;
            top->CombineComponentMeshes(0, mesh);
            EXPECT_EQ(mesh.getNumFaces(), 0);
            EXPECT_TRUE(IdsOf(*top).empty());
            // A leaf that cannot become a pipeline stays where it was.
            top->SetMtlID(nullptr, 2);
            Object* at = top;
            for (std::size_t level = chain.size(); level > 0; --level) {
                ASSERT_EQ(at, chain[level - 1]) << level;
                at = static_cast<Object*>(at->GetReference(1));
            }
            top->ClearSelection();
            (void)top->GetSubSelectionCount();
            ViewExp vpt{100, 100};
            INode* node = scene.GetNode(0);
            EXPECT_EQ(top->Display(0, node, &vpt, 0), 0);
            IPoint2 p{50, 50};
            EXPECT_EQ(top->HitTest(0, node, POINT_RGN, 0, 0, &p, &vpt), 0);
            // A change at the bottom travels up no further than the bound.
            chain.front()->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
            // A copy goes as deep as the walks do.
            RemapDir* remap = NewRemapDir();
            auto* copy = remap->CloneRef(static_cast<Object*>(top));
            remap->DeleteThis();
            if (copy) {
                EXPECT_LE(NestingDepth().Below(copy), NestingDepth::kMax);
                copy->DeleteMe();
            }
        });
        TakeApart(chain);
    }
}
