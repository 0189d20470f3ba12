// SimpleLeaf: construction and CreateLeaf, references and sub-animatables,
// the interface table, temporary leaves, cloning, its material-ID part, its
// two chunks, and the operations it passes on to the wrapped object.
#include "host/app/IObjParam.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/geometry/Mesh.h"
#include "host/objects/IObjectMtlIDs.h"
#include "host/objects/ObjectState.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "host/viewport/View.h"
#include "leaf/SimpleLeaf.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using samples::SampleObject;

namespace {

// A maker that refers to one target and records what it is told.
class Recorder : public ReferenceMaker {
public:
    explicit Recorder(ReferenceTarget* target) { ReplaceReference(0, target); }
    ~Recorder() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? target_ : nullptr; }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID& part, RefMessage message, BOOL) override {
        messages.push_back({message, part});
        return REF_SUCCEED;
    }
    ReferenceTarget* Target() const { return target_; }

    struct Message {
        RefMessage message;
        PartID part;
    };
    std::vector<Message> messages;

protected:
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) target_ = target;
    }

private:
    ReferenceTarget* target_ = nullptr;
};

class SimpleLeafTest : public ::testing::Test {
protected:
    void SetUp() override { theHold.Reset(); }
    void TearDown() override { theHold.Reset(); }
};

std::vector<USHORT> ChunkIds(const std::vector<unsigned char>& bytes) {
    std::vector<USHORT> ids;
    ILoad l(bytes);
    l.OpenChunk();
    while (l.OpenChunk() == IO_OK) {
        ids.push_back(l.CurChunkID());
        l.CloseChunk();
    }
    return ids;
}

std::vector<unsigned char> SaveLeaf(SimpleLeaf& leaf) {
    ISave s;
    s.BeginChunk(1);
    EXPECT_EQ(leaf.Save(&s), IO_OK);
    s.EndChunk();
    return s.Bytes();
}

}  // namespace

TEST_F(SimpleLeafTest, AnEmptyLeaf) {
    SimpleLeaf leaf;
    EXPECT_EQ(leaf.NumRefs(), 2);
    EXPECT_EQ(leaf.NumSubs(), 1);
    EXPECT_EQ(leaf.SubAnimName(1), WStr(L"Empty Leaf"));
    EXPECT_EQ(leaf.SubAnimName(0), WStr(L"Rendering"));
    EXPECT_EQ(leaf.SuperClassID(), GEOMOBJECT_CLASS_ID);
    EXPECT_EQ(leaf.ClassID(), Class_ID(0x5E764EFA, 0x3B6704E1));
    EXPECT_EQ(leaf.IsShapeObject(), 0);
    EXPECT_EQ(leaf.GetObjectName(), nullptr);
    EXPECT_EQ(leaf.GetInterface(I_LEAF_OBJECT), nullptr);
    EXPECT_EQ(leaf.HasUVW(), 0);
    EXPECT_EQ(leaf.NumMapChannels(), 0);
    EXPECT_EQ(leaf.GetBranchINode(0, nullptr, 0), nullptr);
    WStr s;
    leaf.GetClassName(s);
    EXPECT_EQ(s, WStr(L"SimpleLeaf"));
    auto* component = static_cast<IComponent*>(leaf.GetInterface(I_COMPONENT));
    ASSERT_EQ(component, static_cast<IComponent*>(&leaf));
    EXPECT_TRUE(component->IsLeaf());
    EXPECT_EQ(component->MakeIterator(), nullptr);
    EXPECT_EQ(component->MakeReverseIterator(), nullptr);
    EXPECT_FALSE(leaf.IsTemporary());
}

TEST_F(SimpleLeafTest, AWrappingLeafAnswersThroughItsObject) {
    auto* object = new SampleObject(3);
    SimpleLeaf* leaf = new SimpleLeaf(object, false);
    EXPECT_EQ(leaf->GetReference(1), object);
    EXPECT_EQ(leaf->GetReference(5), object);  // every index from 1 on
    EXPECT_EQ(object->Dependents(), std::vector<ReferenceMaker*>{leaf});
    EXPECT_EQ(leaf->NumSubs(), 2);
    EXPECT_EQ(leaf->SubAnim(1), object);
    EXPECT_EQ(leaf->SubAnimName(1), WStr(object->GetObjectName()));
    EXPECT_EQ(leaf->SuperClassID(), GEOMOBJECT_CLASS_ID);
    EXPECT_TRUE(leaf->CanTransferReference(0));
    EXPECT_FALSE(leaf->CanTransferReference(1));
    EXPECT_EQ(leaf->GetInterface(I_LEAF_OBJECT), object);

    // A leaf of a leaf: the wrapped-object id leads to the innermost object.
    auto* outer = new SimpleLeaf(leaf, false);
    auto* step = static_cast<Object*>(outer->GetInterface(I_LEAF_OBJECT));
    EXPECT_EQ(step, leaf);
    EXPECT_EQ(step->GetInterface(I_LEAF_OBJECT), object);
    EXPECT_EQ(object->GetInterface(I_LEAF_OBJECT), nullptr);

    // A shape keeps its super class through the leaf.
    auto* shapeLeaf = new SimpleLeaf(new ShapeObject(), false);
    EXPECT_EQ(shapeLeaf->SuperClassID(), SHAPE_CLASS_ID);
    EXPECT_EQ(shapeLeaf->IsShapeObject(), 1);
    shapeLeaf->DeleteThis();
    outer->DeleteThis();  // frees the inner leaf and the object with it
}

// With replace, every maker that referred to the object now refers to the
// leaf, the leaf refers to the object, and the makers are told of a change.
TEST_F(SimpleLeafTest, CreateLeafWithReplaceTakesOverTheReferences) {
    auto* object = new SampleObject(1);
    Recorder first(object), second(object);
    Object* made = SimpleLeaf::CreateLeaf(object, true, true);
    auto* leaf = dynamic_cast<SimpleLeaf*>(made);
    ASSERT_NE(leaf, nullptr);
    EXPECT_FALSE(leaf->IsTemporary());  // replace ignores the temporary flag
    EXPECT_EQ(first.Target(), leaf);
    EXPECT_EQ(second.Target(), leaf);
    EXPECT_EQ(leaf->GetLeafObject(), object);
    EXPECT_EQ(object->Dependents(), std::vector<ReferenceMaker*>{leaf});
    ASSERT_FALSE(first.messages.empty());
    EXPECT_EQ(first.messages.back().message, REFMSG_CHANGE);
    EXPECT_EQ(first.messages.back().part, PART_ALL);

    Object* plain = SimpleLeaf::CreateLeaf(new SampleObject(2), false, true);
    EXPECT_TRUE(static_cast<SimpleLeaf*>(plain)->IsTemporary());
    plain->DeleteThis();
}

TEST_F(SimpleLeafTest, ATemporaryLeafGoesAtItsFirstDisposeTemporary) {
    auto* object = new SampleObject(1);
    Recorder holder(object);  // keeps the object alive without the leaf
    auto* kept = new SimpleLeaf(object, false);
    auto* temporary = new SimpleLeaf(object, true);
    EXPECT_EQ(object->Dependents().size(), 3u);
    static_cast<IComponent*>(temporary)->DisposeTemporary();
    static_cast<IComponent*>(kept)->DisposeTemporary();
    const std::vector<ReferenceMaker*> left = object->Dependents();
    EXPECT_EQ(left.size(), 2u);
    EXPECT_EQ(left[1], kept);
    EXPECT_EQ(kept->GetLeafObject(), object);
    kept->DeleteThis();
    EXPECT_EQ(holder.Target(), object);
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
}

// A clone wraps a clone of the object, keeps the temporary flag and the base
// data, and starts without a material ID.
TEST_F(SimpleLeafTest, CloneKeepsTheTemporaryFlagAndDropsTheMaterialID) {
    auto* leaf = new SimpleLeaf(new SampleObject(4), true);
    leaf->SetMtlID(nullptr, 7);
    leaf->SetGenUVs(true);
    RemapDir* remap = NewRemapDir();
    auto* clone = static_cast<SimpleLeaf*>(leaf->Clone(*remap));
    remap->DeleteThis();
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->IsTemporary());
    EXPECT_TRUE(clone->GetGenUVs());
    ASSERT_NE(clone->GetLeafObject(), nullptr);
    EXPECT_NE(clone->GetLeafObject(), leaf->GetLeafObject());
    EXPECT_EQ(static_cast<SampleObject*>(clone->GetLeafObject())->Size(), 4);
    EXPECT_EQ(clone->GetMaxMtlID(nullptr), 0);

    SimpleLeaf empty;
    RemapDir* remap2 = NewRemapDir();
    auto* emptyClone = static_cast<SimpleLeaf*>(empty.Clone(*remap2));
    remap2->DeleteThis();
    EXPECT_EQ(emptyClone->GetLeafObject(), nullptr);
    EXPECT_FALSE(emptyClone->IsTemporary());
    emptyClone->DeleteThis();
    clone->DeleteThis();
    leaf->DeleteThis();
}

TEST_F(SimpleLeafTest, AMaterialIDForTheWholeLeaf) {
    auto* leaf = new SimpleLeaf(new SampleObject(1), false);
    Recorder watcher(leaf);
    EXPECT_EQ(leaf->GetNextAvailMtlID(nullptr), 0);
    EXPECT_EQ(leaf->HasFaceSelection(nullptr), 1);
    EXPECT_TRUE(leaf->SetMtlID(nullptr, 3));
    ASSERT_EQ(watcher.messages.size(), 1u);
    EXPECT_EQ(watcher.messages[0].message, REFMSG_CHANGE);
    EXPECT_EQ(watcher.messages[0].part, 1u);
    auto* api = static_cast<ICompositeSubMtlAPI*>(leaf);
    EXPECT_EQ(api->GetMaxMtlID(nullptr), 3);
    EXPECT_EQ(api->GetSelFaceAnyMtlID(nullptr), 3);
    EXPECT_EQ(api->GetSelFaceUniqueMtlID(nullptr), 3);
    std::set<unsigned short> ids = {9};
    bool incomplete = false;
    EXPECT_EQ(api->GetMtlIDSet(nullptr, 0, ids, incomplete), 2);  // the set is not emptied first
    EXPECT_FALSE(incomplete);

    leaf->SetSelFaceMtlID(nullptr, 5, 0);
    EXPECT_EQ(watcher.messages.size(), 1u);  // no notification
    EXPECT_EQ(api->GetMaxMtlID(nullptr), 5);

    SimpleLeaf empty;
    ids.clear();
    EXPECT_EQ(empty.GetMtlIDSet(nullptr, 0, ids, incomplete), 0);
    EXPECT_EQ(empty.GetSelFaceAnyMtlID(nullptr), 0);
    EXPECT_FALSE(incomplete);
}

TEST_F(SimpleLeafTest, SaveWritesTheVersionAndTheMaterialIDOnlyWhenGiven) {
    SimpleLeaf leaf(new SampleObject(1), false);
    EXPECT_EQ(ChunkIds(SaveLeaf(leaf)), (std::vector<USHORT>{0x2800, 0x0457}));
    leaf.SetSelFaceMtlID(nullptr, 12, 0);
    leaf.SetGenUVs(true);
    const std::vector<unsigned char> bytes = SaveLeaf(leaf);
    EXPECT_EQ(ChunkIds(bytes), (std::vector<USHORT>{0x2800, 0x0457, 0x0456}));

    SimpleLeaf loaded;
    ILoad l(bytes);
    l.OpenChunk();
    ASSERT_EQ(loaded.Load(&l), IO_OK);
    EXPECT_FALSE(l.Obsolete());
    EXPECT_TRUE(loaded.GetGenUVs());
    EXPECT_EQ(loaded.GetMaxMtlID(nullptr), 12);
    EXPECT_FALSE(loaded.IsTemporary());
}

// An old version is marked and the chunks after it still read; an unknown
// chunk ends the leaf's data and stays for its caller; a cut chunk fails.
TEST_F(SimpleLeafTest, LoadReadsOldVersionsAndStopsAtForeignChunks) {
    const auto write = [](std::int32_t version, bool foreign, bool cut) {
        ISave s;
        unsigned long n = 0;
        s.BeginChunk(1);
        s.BeginChunk(0x0457);
        s.Write(&version, 4, &n);
        s.EndChunk();
        if (foreign) {
            s.BeginChunk(0x0999);
            s.EndChunk();
        }
        const std::uint16_t id = 6;
        s.BeginChunk(0x0456);
        s.Write(&id, cut ? 1 : 2, &n);
        s.EndChunk();
        s.EndChunk();
        return s.Bytes();
    };
    {
        const std::vector<unsigned char> bytes = write(1, false, false);
        SimpleLeaf leaf;
        ILoad l(bytes);
        l.OpenChunk();
        ASSERT_EQ(leaf.Load(&l), IO_OK);
        EXPECT_TRUE(l.Obsolete());
        EXPECT_EQ(leaf.GetMaxMtlID(nullptr), 6);
    }
    {
        const std::vector<unsigned char> bytes = write(2, true, false);
        SimpleLeaf leaf;
        ILoad l(bytes);
        l.OpenChunk();
        ASSERT_EQ(leaf.Load(&l), IO_OK);
        EXPECT_EQ(l.PeekNextChunkID(), 0x0999);
        EXPECT_EQ(leaf.GetMaxMtlID(nullptr), 0);
    }
    {
        const std::vector<unsigned char> bytes = write(2, false, true);
        SimpleLeaf leaf;
        ILoad l(bytes);
        l.OpenChunk();
        EXPECT_EQ(leaf.Load(&l), IO_ERROR);
    }
}

TEST_F(SimpleLeafTest, PassedOnOperations) {
    class Mapped : public GeomObject {
    public:
        using GeomObject::HasUVW;
        int HasUVW(int channel) override { return channel == 1 ? 7 : 0; }
        int NumMapChannels() override { return 3; }
        INode* GetBranchINode(TimeValue, INode* node, int, bool selectedOnly) override {
            lastSelectedOnly = selectedOnly;
            return node;
        }
        bool lastSelectedOnly = false;
    };
    auto* object = new Mapped();
    SimpleLeaf leaf(object, false);
    EXPECT_EQ(leaf.HasUVW(), 7);  // the leaf's own HasUVW(1)
    EXPECT_EQ(leaf.HasUVW(2), 0);
    EXPECT_EQ(leaf.NumMapChannels(), 3);
    leaf.GetBranchINode(0, nullptr, 0, false);
    EXPECT_TRUE(object->lastSelectedOnly);  // forced to true
}

// Leaves among a composite's components and as a node's object come back
// from a scene file with their objects, their material IDs and the sharing.
TEST_F(SimpleLeafTest, LeavesRoundTripThroughASceneFile) {
    Scene scene;
    samples::BuildSampleScene(scene, 2);
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    ASSERT_FALSE(bytes.empty());
    Scene loaded;
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, loaded, &message), IO_OK) << message.data();

    auto* block = dynamic_cast<samples::SampleComposite*>(loaded.FindNode(L"Leaves")->GetObjectRef());
    ASSERT_NE(block, nullptr);
    auto* tagged = dynamic_cast<SimpleLeaf*>(block->GetReference(0, 0));
    auto* ofBlock = dynamic_cast<SimpleLeaf*>(block->GetReference(0, 1));
    auto* empty = dynamic_cast<SimpleLeaf*>(block->GetReference(0, 2));
    ASSERT_TRUE(tagged && ofBlock && empty);
    EXPECT_EQ(tagged->GetMaxMtlID(nullptr), 6);
    EXPECT_EQ(static_cast<SampleObject*>(tagged->GetLeafObject())->Size(), 31);
    EXPECT_EQ(empty->GetLeafObject(), nullptr);
    EXPECT_FALSE(tagged->IsTemporary());
    auto* inner = dynamic_cast<samples::SampleComposite*>(ofBlock->GetLeafObject());
    ASSERT_NE(inner, nullptr);
    auto* nodeLeaf = dynamic_cast<SimpleLeaf*>(loaded.FindNode(L"Leaf node")->GetObjectRef());
    ASSERT_NE(nodeLeaf, nullptr);
    EXPECT_EQ(nodeLeaf->GetLeafObject(), inner->GetReference(0, 0));  // still one shared object
}

namespace {
// An object that reports its material IDs itself.
class Tagged : public GeomObject, public IObjectMtlIDs {
public:
    explicit Tagged(std::vector<unsigned short> ids) : ids_(std::move(ids)) {}
    void* GetInterface(ULONG id) override {
        return id == I_OBJECT_MTLIDS ? static_cast<IObjectMtlIDs*>(this) : GeomObject::GetInterface(id);
    }
    bool ReportMtlIDs(MtlIdCollector& collector) override {
        for (unsigned short id : ids_) collector.AddID(id);
        return !ids_.empty();
    }
    void TakeMtlID(unsigned short id) override { ids_ = {id}; }

private:
    std::vector<unsigned short> ids_;
};

// An object that notes when its parameters open and close.
class Editable : public GeomObject {
public:
    void BeginEditParams(IObjParam*, ULONG flags, Animatable*) override { begun = static_cast<int>(flags) + 1; }
    void EndEditParams(IObjParam*, ULONG flags, Animatable*) override { ended = static_cast<int>(flags) + 1; }
    int begun = 0, ended = 0;
};
}  // namespace

// Without an ID of its own the leaf answers with the wrapped object's IDs,
// read without evaluating it; an object that reports none leaves the set
// incomplete.
TEST_F(SimpleLeafTest, WithoutAnIDOfItsOwnTheLeafAnswersWithTheObjectsIDs) {
    SimpleLeaf leaf(new Tagged({4, 1, 4}), false);
    EXPECT_EQ(leaf.GetSelFaceAnyMtlID(nullptr), -1);
    EXPECT_EQ(leaf.GetSelFaceUniqueMtlID(nullptr), -1);
    EXPECT_EQ(leaf.GetMaxMtlID(nullptr), 4);
    std::set<unsigned short> ids;
    bool incomplete = false;
    EXPECT_EQ(leaf.GetMtlIDSet(nullptr, 0, ids, incomplete), 2);
    EXPECT_FALSE(incomplete);

    SimpleLeaf one(new Tagged({5}), false);
    EXPECT_EQ(one.GetSelFaceAnyMtlID(nullptr), 5);

    SimpleLeaf silent(new Tagged({}), false);
    ids.clear();
    EXPECT_EQ(silent.GetMtlIDSet(nullptr, 0, ids, incomplete), 0);
    EXPECT_TRUE(incomplete);
    EXPECT_EQ(silent.GetMaxMtlID(nullptr), 0);

    // An ID given to the leaf hides the object's.
    leaf.SetSelFaceMtlID(nullptr, 2, 0);
    EXPECT_EQ(leaf.GetSelFaceAnyMtlID(nullptr), 2);
    EXPECT_EQ(leaf.GetMaxMtlID(nullptr), 2);
}

// The leaf keeps its ID for plug-ins that ask it directly; a composite
// does not find it as a nested composite (the leaf does not answer the
// composite material interface), so an ID set through the composite
// reaches the leaf's geometry, as it would any other component's.
TEST_F(SimpleLeafTest, ACompositeGivesALeafComponentItsIDThroughTheGeometry) {
    samples::SampleComposite composite;
    auto* leaf = new SimpleLeaf(CreateBoxObject(2, 2, 2), false);
    EXPECT_EQ(leaf->GetInterface(I_COMPOSITE_SUBMTL), nullptr);
    samples::AppendComponent(composite, leaf, 0, L"Leaf");
    auto* api = static_cast<ICompositeSubMtlAPI*>(composite.GetInterface(I_COMPOSITE_SUBMTL));
    ASSERT_NE(api, nullptr);
    EXPECT_TRUE(api->SetMtlID(nullptr, 3));
    Mesh mesh;
    composite.CombineComponentMeshes(0, mesh);
    ASSERT_GT(mesh.getNumFaces(), 0);
    for (int f = 0; f < mesh.getNumFaces(); ++f) EXPECT_EQ(mesh.getFaceMtlIndex(f), 3) << f;
    std::set<unsigned short> ids;
    bool incomplete = false;
    api->GetMtlIDSet(nullptr, 0, ids, incomplete);
    EXPECT_EQ(ids, (std::set<unsigned short>{3}));
}

// A composite's MakeLeaf makes a lasting leaf; with replace it takes over
// the references to the object.
TEST_F(SimpleLeafTest, ACompositeMakesLeaves) {
    samples::SampleComposite composite;
    auto* component = static_cast<IComponent*>(composite.GetInterface(I_COMPONENT));
    auto* object = new SampleObject(1);
    Recorder holder(object);
    Object* made = component->MakeLeaf(object, false);
    auto* leaf = dynamic_cast<SimpleLeaf*>(made);
    ASSERT_NE(leaf, nullptr);
    EXPECT_FALSE(leaf->IsTemporary());
    EXPECT_EQ(holder.Target(), object);
    made->DeleteThis();

    Object* replacing = component->MakeLeaf(object, true);
    EXPECT_EQ(holder.Target(), replacing);
    EXPECT_EQ(static_cast<SimpleLeaf*>(replacing)->GetLeafObject(), object);
    EXPECT_EQ(static_cast<IComponent*>(static_cast<SimpleLeaf*>(replacing))->MakeLeaf(object, false), nullptr);
}

// Opening and closing the leaf's parameters turns the end-result display
// off and on and opens the wrapped object's own.
TEST_F(SimpleLeafTest, EditingPassesOnToTheWrappedObject) {
    IObjParam* ip = GetEditingInterface();
    auto* object = new Editable();
    SimpleLeaf leaf(object, false);
    leaf.BeginEditParams(ip, 1, nullptr);
    EXPECT_EQ(ip->IsEndResultShown(), 0);
    EXPECT_EQ(object->begun, 2);
    leaf.EndEditParams(ip, 0, nullptr);
    EXPECT_EQ(ip->IsEndResultShown(), 1);
    EXPECT_EQ(object->ended, 1);

    SimpleLeaf empty;
    empty.BeginEditParams(ip, 0, nullptr);
    EXPECT_EQ(ip->IsEndResultShown(), 0);
    empty.EndEditParams(ip, 0, nullptr);
    EXPECT_EQ(ip->IsEndResultShown(), 1);
}

namespace {
// An object that notes the selection flag its pipeline queries get.
class Branching : public GeomObject {
public:
    int NumPipeBranches(bool selectedOnly) override {
        lastSelectedOnly = selectedOnly;
        return 3;
    }
    Object* GetPipeBranch(int, bool selectedOnly) override {
        lastSelectedOnly = selectedOnly;
        return this;
    }
    bool lastSelectedOnly = false;
};
}  // namespace

TEST_F(SimpleLeafTest, EvaluationConversionAndPipelineGoToTheWrappedObject) {
    TriObject* box = CreateBoxObject(1, 2, 3);
    SimpleLeaf leaf(box, false);
    EXPECT_EQ(leaf.Eval(0).obj, box);
    EXPECT_EQ(leaf.IsRenderable(), 1);
    EXPECT_EQ(leaf.PreferredCollapseType(), triObjectClassID);
    EXPECT_EQ(leaf.CanConvertToType(triObjectClassID), 1);
    // The box converts to itself; the caller gets a copy it may free.
    Object* converted = leaf.ConvertToType(0, triObjectClassID);
    ASSERT_NE(converted, nullptr);
    EXPECT_NE(converted, box);
    EXPECT_EQ(static_cast<TriObject*>(converted)->GetMesh().getNumFaces(), box->GetMesh().getNumFaces());
    converted->DeleteMe();
    EXPECT_EQ(leaf.GetLeafObject(), box);
    View view;
    BOOL needDelete = 1;
    EXPECT_EQ(leaf.GetRenderMesh(0, nullptr, view, needDelete), &box->GetMesh());
    EXPECT_EQ(needDelete, 0);

    auto* branching = new Branching();
    SimpleLeaf branched(branching, false);
    EXPECT_EQ(branched.NumPipeBranches(false), 3);
    EXPECT_TRUE(branching->lastSelectedOnly);  // forced to true
    branching->lastSelectedOnly = false;
    EXPECT_EQ(branched.GetPipeBranch(0, false), branching);
    EXPECT_TRUE(branching->lastSelectedOnly);
}

TEST_F(SimpleLeafTest, AnEmptyLeafEvaluatesToNothing) {
    SimpleLeaf leaf;
    EXPECT_EQ(leaf.Eval(0).obj, nullptr);
    EXPECT_TRUE(leaf.ObjectValidity(5).IsInfinite());
    EXPECT_EQ(leaf.NumPipeBranches(), 0);
    EXPECT_EQ(leaf.GetPipeBranch(0), nullptr);
    EXPECT_EQ(leaf.IsRenderable(), 0);
    EXPECT_EQ(leaf.CanConvertToType(triObjectClassID), 0);
    EXPECT_EQ(leaf.ConvertToType(0, triObjectClassID), nullptr);
    EXPECT_EQ(leaf.PreferredCollapseType(), splineShapeClassID);  // the shape base's
    View view;
    BOOL needDelete = 1;
    EXPECT_EQ(leaf.GetRenderMesh(0, nullptr, view, needDelete), nullptr);
    EXPECT_EQ(needDelete, 0);
    EXPECT_EQ(leaf.AttachShape(0, nullptr, nullptr), 0);
}

// The faces' material IDs of a wrapped mesh, and the segments' of a wrapped
// spline shape, without an ID given to the leaf.
TEST_F(SimpleLeafTest, TheMaterialIDsOfAWrappedMeshOrShape) {
    TriObject* box = CreateBoxObject(1, 1, 1);
    Mesh& mesh = box->GetMesh();
    for (int f = 0; f < mesh.getNumFaces(); ++f) mesh.setFaceMtlIndex(f, f % 2 ? 4 : 1);
    SimpleLeaf leaf(box, false);
    EXPECT_EQ(leaf.GetSelFaceAnyMtlID(nullptr), -1);
    EXPECT_EQ(leaf.GetMaxMtlID(nullptr), 4);

    SplineShape* circle = CreateCircleShape(2);
    Spline3D* spline = circle->GetShape().GetSpline(0);
    for (int s = 0; s < spline->Segments(); ++s) spline->SetMatID(s, 7);
    SimpleLeaf shapeLeaf(circle, false);
    EXPECT_EQ(shapeLeaf.GetSelFaceAnyMtlID(nullptr), 7);
    std::set<unsigned short> ids;
    bool incomplete = false;
    EXPECT_EQ(shapeLeaf.GetMtlIDSet(nullptr, 0, ids, incomplete), 1);
    EXPECT_FALSE(incomplete);

    SimpleLeaf emptyMesh(CreateNewTriObject(), false);
    ids.clear();
    EXPECT_EQ(emptyMesh.GetMtlIDSet(nullptr, 0, ids, incomplete), 0);
    EXPECT_TRUE(incomplete);
}

// A leaf as a composite's component: the combined mesh takes the wrapped
// object's evaluation.
TEST_F(SimpleLeafTest, ALeafComponentGivesItsObjectToTheCombinedMesh) {
    samples::SampleComposite composite;
    TriObject* box = CreateBoxObject(1, 1, 1);
    const int faces = box->GetMesh().getNumFaces();
    Matrix3 value, parent, old;
    ASSERT_TRUE(composite.Add(0, composite.MakeLeaf(box, false), WStr(L"Box"), value, parent, old, nullptr));
    Mesh combined;
    composite.CombineComponentMeshes(0, combined);
    EXPECT_EQ(combined.getNumFaces(), faces);
}
