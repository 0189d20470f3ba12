// SimpleComposite's material IDs: gathering over the visible components
// (filters, hidden components, nested composites with and without a
// pipeline), the selection queries, the ID to offer next, giving IDs to the
// whole composite and to the selection through material modifiers, undo and
// redo of that inside a hold, and the scene-file round trip.
#include "host/app/IObjParam.h"
#include "host/foundation/ILoad.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/MaterialModifier.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/refs/IParamBlock.h"
#include "host/refs/RemapDir.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/CompositeFixtures.h"
#include "support/MtlIdFixtures.h"
#include "support/SceneFixtures.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using samples::AppendComponent;
using scenetest::Watcher;

// A composite whose editing state tests may set.
class MtlComposite : public samples::SampleComposite {
public:
    using CompositeBase::subObjLevel;
    using SimpleComposite::editObj;
};

class MaterialIdsTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        scenetest::SceneTest::SetUp();
        samples::RegisterSampleClasses();
        Editing()->SetSubObjectLevel(0);
    }
    void TearDown() override {
        MtlComposite::editObj = nullptr;
        Editing()->SetCurEditObject(nullptr);
        Editing()->SetSubObjectLevel(0);
        scenetest::SceneTest::TearDown();
    }

    // A composite shown by a node of the scene (which owns it), with one
    // component a set of face IDs.
    static MtlComposite* Make(std::vector<std::vector<MtlID>> parts) {
        auto* composite = new MtlComposite();
        MakeNode(composite, L"Block");
        float x = 0;
        for (const std::vector<MtlID>& ids : parts) {
            TriObject* mesh = CreateNewTriObject();
            Mesh& m = mesh->GetMesh();
            m.setNumVerts(3);
            m.setVert(1, Point3(1, 0, 0));
            m.setVert(2, Point3(0, 1, 0));
            m.setNumFaces(static_cast<int>(ids.size()));
            for (int f = 0; f < m.getNumFaces(); ++f) {
                m.setFaceVerts(f, 0, 1, 2);
                m.setFaceMtlIndex(f, ids[static_cast<std::size_t>(f)]);
            }
            AppendComponent(*composite, mesh, x, nullptr);
            x += 2;
        }
        return composite;
    }
    static ICompositeSubMtlAPI& Api(SimpleComposite& c) {
        return *static_cast<ICompositeSubMtlAPI*>(c.GetInterface(I_COMPOSITE_SUBMTL));
    }
    static IdSet Gather(SimpleComposite& c, int filter = MTLID_FILTER_ALL, bool* incomplete = nullptr) {
        IdSet ids;
        bool flag = false;
        Api(c).GetMtlIDSet(nullptr, filter, ids, flag);
        if (incomplete) *incomplete = flag;
        return ids;
    }
    static Object* Part(SimpleComposite& c, int i) { return static_cast<Object*>(c.GetReference(1 + 2 * i)); }
    static MaterialModifier* ModifierOf(Object* obj) {
        auto* derived = dynamic_cast<DerivedObject*>(obj);
        return derived && derived->NumModifiers() == 1 ? dynamic_cast<MaterialModifier*>(derived->GetModifier(0))
                                                       : nullptr;
    }
};

// Both ids answer the same part, and an empty composite answers as nothing.
TEST_F(MaterialIdsTest, AnEmptyCompositeAnswersNothing) {
    MtlComposite* composite = Make({});
    void* part = composite->GetInterface(I_COMPOSITE_SUBMTL);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part, composite->GetInterface(I_SUBMTLAPI));
    EXPECT_EQ(part, static_cast<ICompositeSubMtlAPI*>(composite));
    ICompositeSubMtlAPI& api = Api(*composite);
    bool incomplete = false;
    EXPECT_EQ(Gather(*composite, MTLID_FILTER_ALL, &incomplete), IdSet{});
    EXPECT_FALSE(incomplete);
    EXPECT_EQ(api.GetMaxMtlID(nullptr), 0);
    EXPECT_EQ(api.GetSelFaceAnyMtlID(nullptr), -1);
    EXPECT_EQ(api.GetSelFaceUniqueMtlID(nullptr), -1);
    EXPECT_EQ(api.GetNextAvailMtlID(nullptr), 1);
    EXPECT_EQ(api.HasFaceSelection(nullptr), 0);
    EXPECT_TRUE(api.SetMtlID(nullptr, 3));
    EXPECT_EQ(composite->AssignedMtlID(), 3);
    EXPECT_EQ(Gather(*composite), IdSet{3});
}

// {1, 2} and {2, 4}: the union, its size, its largest ID and the gap to
// offer; the set and the flag passed in are added to, never cleared.
TEST_F(MaterialIdsTest, GathersTheUnionOfTheComponents) {
    MtlComposite* composite = Make({{1, 2}, {2, 4}});
    ICompositeSubMtlAPI& api = Api(*composite);
    IdSet ids{9};
    bool incomplete = true;
    EXPECT_EQ(api.GetMtlIDSet(nullptr, MTLID_FILTER_ALL, ids, incomplete), 4);
    EXPECT_EQ(ids, (IdSet{1, 2, 4, 9}));
    EXPECT_TRUE(incomplete);
    ids.clear();
    incomplete = false;
    EXPECT_EQ(api.GetMtlIDSet(nullptr, MTLID_FILTER_ALL, ids, incomplete), 3);
    EXPECT_EQ(ids, (IdSet{1, 2, 4}));
    EXPECT_FALSE(incomplete);
    EXPECT_EQ(api.GetMaxMtlID(nullptr), 4);
    EXPECT_EQ(api.GetNextAvailMtlID(nullptr), 3);
}

// The next ID: the first gap between IDs in use, one past the last, and
// the one-ID case where a gap below counts.
TEST_F(MaterialIdsTest, OffersTheFirstGap) {
    struct Case {
        std::vector<std::vector<MtlID>> parts;
        unsigned short next;
    } cases[] = {
        {{{0}}, 1}, {{{3}}, 0}, {{{3, 5}}, 4}, {{{0, 1}, {2}}, 3}, {{{1}, {0, 3}}, 2}, {{{0xFFFE, 0xFFFF}}, 0},
    };
    for (Case& c : cases) {
        MtlComposite* composite = Make(c.parts);
        EXPECT_EQ(Api(*composite).GetNextAvailMtlID(nullptr), c.next) << "case " << (&c - cases);
    }
}

// Filters take the selected or the unselected components; the selection's
// one ID is unique only when unselected components have IDs and not it.
TEST_F(MaterialIdsTest, SelectionQueries) {
    MtlComposite* composite = Make({{1}, {2}, {2, 3}});
    ICompositeSubMtlAPI& api = Api(*composite);
    EXPECT_EQ(api.GetSelFaceAnyMtlID(nullptr), -1);
    EXPECT_EQ(api.GetSelFaceUniqueMtlID(nullptr), -1);
    EXPECT_EQ(api.GetNextAvailMtlID(nullptr), 4);
    struct Case {
        std::vector<int> selected;
        IdSet selectedIDs, others;
        int any, unique, next;
    } cases[] = {
        {{0}, {1}, {2, 3}, 1, 1, 1},
        {{1}, {2}, {1, 2, 3}, 2, -1, 4},
        {{0, 1}, {1, 2}, {2, 3}, -1, -1, 4},
        {{0, 1, 2}, {1, 2, 3}, {}, -1, -1, 4},
    };
    for (Case& c : cases) {
        composite->ClearSelection();
        for (int i : c.selected) composite->SelectOp(i, 1);
        const int n = static_cast<int>(&c - cases);
        EXPECT_EQ(Gather(*composite, MTLID_FILTER_SELECTED), c.selectedIDs) << n;
        EXPECT_EQ(Gather(*composite, MTLID_FILTER_UNSELECTED), c.others) << n;
        EXPECT_EQ(api.GetSelFaceAnyMtlID(nullptr), c.any) << n;
        EXPECT_EQ(api.GetSelFaceUniqueMtlID(nullptr), c.unique) << n;
        EXPECT_EQ(api.GetNextAvailMtlID(nullptr), c.next) << n;
    }
}

// Everything selected with one ID: no ID is unique, and 0 is offered.
TEST_F(MaterialIdsTest, AllSelectedWithOneID) {
    MtlComposite* composite = Make({{7}, {7, 7}});
    composite->SelectOp(0, 1);
    composite->SelectOp(1, 1);
    EXPECT_EQ(Api(*composite).GetSelFaceAnyMtlID(nullptr), 7);
    EXPECT_EQ(Api(*composite).GetSelFaceUniqueMtlID(nullptr), -1);
    EXPECT_EQ(Api(*composite).GetNextAvailMtlID(nullptr), 0);
}

// A selection needs the "Component" level, this composite being edited and
// a selected component.
TEST_F(MaterialIdsTest, HasFaceSelectionNeedsAllThree) {
    MtlComposite* composite = Make({{1}, {2}});
    MtlComposite* other = Make({});
    struct Case {
        int level;
        MtlComposite* edited;
        bool selected;
        int answer;
    } cases[] = {{1, composite, true, 1},
                 {0, composite, true, 0},
                 {1, other, true, 0},
                 {1, nullptr, true, 0},
                 {1, composite, false, 0}};
    for (Case& c : cases) {
        composite->subObjLevel = c.level;
        MtlComposite::editObj = c.edited;
        composite->ClearSelection();
        if (c.selected) composite->SelectOp(1, 1);
        EXPECT_EQ(Api(*composite).HasFaceSelection(nullptr), c.answer) << "case " << (&c - cases);
    }  // The selected component's object deleted: a hole is no selection.
    composite->subObjLevel = 1;
    MtlComposite::editObj = composite;
    composite->SelectOp(1, 1);
    composite->GetReference(0, 1)->DeleteMe();
    EXPECT_EQ(Api(*composite).HasFaceSelection(nullptr), 0);
    MtlComposite::editObj = nullptr;
}

// A bare mesh given an ID gets a derived object with a material modifier
// holding the ID plus 1, and row 0 points at it; the combined mesh shows
// the ID. A second SetMtlID changes the same modifier and makes nothing.
TEST_F(MaterialIdsTest, ABareMeshGetsAPipeline) {
    MtlComposite* composite = Make({{1, 2}});
    Object* mesh = Part(*composite, 0);
    Watcher onMesh(mesh);  // moves onto the new pipeline with the composite's reference
    Watcher onComposite(composite);
    EXPECT_TRUE(Api(*composite).SetMtlID(nullptr, 4));
    EXPECT_EQ(composite->AssignedMtlID(), 4);
    auto* derived = dynamic_cast<DerivedObject*>(Part(*composite, 0));
    ASSERT_NE(derived, nullptr);
    EXPECT_EQ(onMesh.GetReference(0), derived);
    EXPECT_EQ(derived->GetObjRef(), mesh);
    MaterialModifier* mod = ModifierOf(derived);
    ASSERT_NE(mod, nullptr);
    int value = 0;
    Interval valid = FOREVER;
    mod->GetParamBlock()->GetValue(0, 0, value, valid);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(onMesh.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, 0), 1);
    EXPECT_GE(onComposite.Count(REFMSG_CHANGE, PART_MTLID), 1);
    EXPECT_EQ(CombinedIDs(*composite), IdSet{4});
    EXPECT_EQ(FaceIDs(static_cast<TriObject*>(mesh)->GetMesh()), (IdSet{1, 2}));  // the base keeps its faces
    EXPECT_EQ(Gather(*composite), IdSet{4});

    onMesh.messages.clear();
    EXPECT_TRUE(Api(*composite).SetMtlID(nullptr, 6));
    EXPECT_EQ(Part(*composite, 0), derived);
    EXPECT_EQ(ModifierOf(derived), mod);
    EXPECT_EQ(mod->GetMtlID(0), 6);
    EXPECT_EQ(onMesh.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, 0), 0);
    EXPECT_EQ(CombinedIDs(*composite), IdSet{6});
    EXPECT_EQ(Gather(*composite), IdSet{6});
}

// A mesh shared by two components gets one pipeline, which both then show.
TEST_F(MaterialIdsTest, ASharedMeshGetsOnePipeline) {
    MtlComposite* composite = Make({{1}});
    Object* mesh = Part(*composite, 0);
    AppendComponent(*composite, mesh, 4, nullptr);
    Api(*composite).SetMtlID(nullptr, 2);
    Object* pipeline = Part(*composite, 0);
    EXPECT_NE(pipeline, mesh);
    EXPECT_EQ(Part(*composite, 1), pipeline);
    EXPECT_EQ(static_cast<DerivedObject*>(pipeline)->NumModifiers(), 1);
    EXPECT_EQ(CombinedIDs(*composite), IdSet{2});
}

// The first ID of a composite of bare meshes gives each its pipeline in its
// own slot: the composite's slots are read a few times per component, not
// searched for every other reference to each mesh.
TEST_F(MaterialIdsTest, EachPipelineTakesItsOwnSlot) {
    struct Counting : MtlComposite {
        using MtlComposite::GetReference;
        ReferenceTarget* GetReference(int i) override {
            ++reads;
            return MtlComposite::GetReference(i);
        }
        int reads = 0;
    };
    auto* composite = new Counting();
    MakeNode(composite, L"Block");
    constexpr int kParts = 400;
    for (int i = 0; i < kParts; ++i) AppendComponent(*composite, CreateNewTriObject(), 2.0f * i, nullptr);
    composite->reads = 0;
    EXPECT_TRUE(Api(*composite).SetMtlID(nullptr, 3));
    EXPECT_LT(composite->reads, 20 * kParts);
    for (int i = 0; i < kParts; ++i) ASSERT_NE(ModifierOf(Part(*composite, i)), nullptr) << i;
    EXPECT_EQ(Gather(*composite), IdSet{3});
}

// Hidden components give no ID and are given none.
TEST_F(MaterialIdsTest, HiddenComponentsAreLeftOut) {
    MtlComposite* composite = Make({{1}, {8}});
    composite->HideOp(1, 1);
    composite->SelectOp(1, 1);
    Object* hidden = Part(*composite, 1);
    EXPECT_EQ(Gather(*composite), IdSet{1});
    EXPECT_EQ(Gather(*composite, MTLID_FILTER_SELECTED), IdSet{});
    Api(*composite).SetMtlID(nullptr, 3);
    Api(*composite).SetSelFaceMtlID(nullptr, 5, 1);
    EXPECT_EQ(Part(*composite, 1), hidden);
    EXPECT_EQ(EvaluatedIDs(hidden), IdSet{8});
    composite->HideOp(1, 0);
    EXPECT_EQ(Gather(*composite), (IdSet{0, 3, 8}));  // 3 kept by the composite, 0 the reset of component 0
}

// The ID given to the whole composite stays in every gathering after the
// selection is given another.
TEST_F(MaterialIdsTest, TheWholeCompositeIDSurvivesASelectionID) {
    MtlComposite* composite = Make({{1}, {2}});
    Api(*composite).SetMtlID(nullptr, 5);
    composite->SelectOp(0, 1);
    Api(*composite).SetSelFaceMtlID(nullptr, 2, 0);
    EXPECT_EQ(composite->AssignedMtlID(), 5);
    EXPECT_EQ(Gather(*composite, MTLID_FILTER_SELECTED), (IdSet{2, 5}));
    EXPECT_EQ(Gather(*composite, MTLID_FILTER_UNSELECTED), IdSet{5});
    EXPECT_EQ(Api(*composite).GetSelFaceAnyMtlID(nullptr), -1);
    EXPECT_EQ(CombinedIDs(*composite), (IdSet{2, 5}));
}

// Giving the selection an ID: the selected components get it, the others
// 0 with the reset flag and nothing without; the notification goes out
// either way, and at object level the editing interface goes to "Component".
TEST_F(MaterialIdsTest, GivesTheSelectionAnID) {
    MtlComposite* composite = Make({{1}, {2}, {3}});
    Object* last = Part(*composite, 2);
    Watcher onComposite(composite);
    Api(*composite).SetSelFaceMtlID(nullptr, 9, 0);
    EXPECT_EQ(onComposite.Count(REFMSG_CHANGE, PART_MTLID), 1);
    EXPECT_EQ(Gather(*composite), (IdSet{1, 2, 3}));
    EXPECT_EQ(Part(*composite, 2), last);
    EXPECT_EQ(Editing()->GetSubObjectLevel(), 0);  // no editing interface open

    SimpleComposite::ip = Editing();
    Editing()->SetCurEditObject(composite);
    composite->SelectOp(1, 1);
    Api(*composite).SetSelFaceMtlID(nullptr, 9, 0);
    EXPECT_EQ(Gather(*composite), (IdSet{1, 3, 9}));
    EXPECT_EQ(Editing()->GetSubObjectLevel(), 1);
    EXPECT_EQ(composite->subObjLevel, 1);
    Editing()->SetCurEditObject(nullptr);
    Api(*composite).SetSelFaceMtlID(nullptr, 7, 1);
    EXPECT_EQ(Gather(*composite), (IdSet{0, 7}));
    EXPECT_EQ(CombinedIDs(*composite), (IdSet{0, 7}));
    EXPECT_EQ(composite->AssignedMtlID(), 0xFFFF);

    // At the "Component" level already, the level is left alone.
    Editing()->SetSubObjectLevel(0);
    Api(*composite).SetSelFaceMtlID(nullptr, 7, 0);
    EXPECT_EQ(Editing()->GetSubObjectLevel(), 0);
}

// A component of no kind cannot report its IDs: the gathering is incomplete.
TEST_F(MaterialIdsTest, UnreadableComponentsMarkTheSetIncomplete) {
    MtlComposite* composite = Make({{1}});
    AppendComponent(*composite, new scenetest::Solid(), 4, nullptr);
    bool incomplete = false;
    EXPECT_EQ(Gather(*composite, MTLID_FILTER_ALL, &incomplete), IdSet{1});
    EXPECT_TRUE(incomplete);
    composite->SelectOp(1, 1);
    EXPECT_EQ(Gather(*composite, MTLID_FILTER_UNSELECTED, &incomplete), IdSet{1});
    EXPECT_FALSE(incomplete);
    // It is given its ID through a material modifier all the same.
    Api(*composite).SetMtlID(nullptr, 2);
    EXPECT_NE(ModifierOf(Part(*composite, 1)), nullptr);
    EXPECT_EQ(Gather(*composite, MTLID_FILTER_ALL, &incomplete), IdSet{2});
    EXPECT_FALSE(incomplete);
}

// A nested composite without a pipeline is asked as a whole (all its IDs,
// whatever its selection) and given IDs as a whole; one under a modifier
// pipeline is read and given through that pipeline like any object.
TEST_F(MaterialIdsTest, NestedComposites) {
    MtlComposite* outer = Make({{3}});
    auto* inner = new MtlComposite();
    AppendComponent(*inner, MeshWithIDs({1}), 0, nullptr);
    AppendComponent(*inner, MeshWithIDs({2}), 2, nullptr);
    AppendComponent(*outer, inner, 4, nullptr);
    outer->SelectOp(1, 1);
    EXPECT_EQ(Gather(*outer), (IdSet{1, 2, 3}));
    EXPECT_EQ(Gather(*outer, MTLID_FILTER_SELECTED), (IdSet{1, 2}));
    Api(*outer).SetMtlID(nullptr, 5);
    EXPECT_EQ(Part(*outer, 1), inner);
    EXPECT_EQ(inner->AssignedMtlID(), 5);
    EXPECT_NE(ModifierOf(Part(*inner, 0)), nullptr);
    EXPECT_EQ(CombinedIDs(*inner), IdSet{5});
    EXPECT_EQ(CombinedIDs(*outer), IdSet{5});

    auto* wrapped = new MtlComposite();
    AppendComponent(*wrapped, MeshWithIDs({1}), 0, nullptr);
    auto* pipeline = CreateDerivedObject(wrapped);
    auto* mod = new MaterialModifier();
    mod->SetMtlID(0, 8);
    pipeline->AddModifier(mod);
    MtlComposite* holder = Make({{3}});
    AppendComponent(*holder, pipeline, 4, nullptr);
    EXPECT_EQ(Gather(*holder), (IdSet{3, 8}));
    Api(*holder).SetMtlID(nullptr, 6);
    EXPECT_EQ(Part(*holder, 1), pipeline);
    EXPECT_EQ(mod->GetMtlID(0), 6);
    EXPECT_EQ(wrapped->AssignedMtlID(), 0xFFFF);
    EXPECT_EQ(EvaluatedIDs(Part(*wrapped, 0)), IdSet{1});
}

// Giving IDs inside a hold is undone exactly (face IDs, pipeline, row 0,
// the composite's own ID) and redone.
TEST_F(MaterialIdsTest, UndoAndRedoGivingIDs) {
    MtlComposite* composite = Make({{1, 2}, {4}});
    Object* first = Part(*composite, 0);
    Object* second = Part(*composite, 1);
    theHold.Begin();
    Api(*composite).SetMtlID(nullptr, 5);
    theHold.Accept(L"Material");
    Object* pipeline = Part(*composite, 0);
    ASSERT_NE(pipeline, first);
    MaterialModifier* mod = ModifierOf(pipeline);
    ASSERT_NE(mod, nullptr);

    theHold.Begin();
    composite->SelectOp(1, 1);
    Api(*composite).SetSelFaceMtlID(nullptr, 7, 1);
    theHold.Accept(L"Material");
    EXPECT_EQ(CombinedIDs(*composite), (IdSet{0, 7}));
    EXPECT_EQ(ModifierOf(Part(*composite, 0)), mod);  // the same modifier took the reset

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(CombinedIDs(*composite), IdSet{5});
    EXPECT_EQ(mod->GetMtlID(0), 5);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Part(*composite, 0), first);
    EXPECT_EQ(Part(*composite, 1), second);
    EXPECT_EQ(composite->AssignedMtlID(), 0xFFFF);
    EXPECT_EQ(CombinedIDs(*composite), (IdSet{1, 2, 4}));
    EXPECT_EQ(Gather(*composite), (IdSet{1, 2, 4}));
    EXPECT_FALSE(pipeline->HasDependents());
    const std::vector<ReferenceMaker*> dependents = first->Dependents();
    EXPECT_EQ(dependents, std::vector<ReferenceMaker*>{composite});

    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Part(*composite, 0), pipeline);
    EXPECT_EQ(ModifierOf(pipeline), mod);
    EXPECT_EQ(composite->AssignedMtlID(), 5);
    EXPECT_EQ(CombinedIDs(*composite), IdSet{5});
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(CombinedIDs(*composite), (IdSet{0, 7}));
}

// The IDs, the pipelines and the composite's own ID come back from the file;
// a clone does not take the composite's own ID.
TEST_F(MaterialIdsTest, SavedLoadedAndCloned) {
    Scene scene;
    auto* composite = new MtlComposite();
    AppendComponent(*composite, MeshWithIDs({1, 2}), 0, L"A");
    AppendComponent(*composite, MeshWithIDs({4}), 2, L"B");
    scene.CreateNode(composite, L"Block");
    Api(*composite).SetMtlID(nullptr, 3);
    composite->SelectOp(1, 1);
    Api(*composite).SetSelFaceMtlID(nullptr, 6, 0);

    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    Scene loadedScene;
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, loadedScene, &message), IO_OK) << message.data();
    auto* loaded = dynamic_cast<samples::SampleComposite*>(loadedScene.FindNode(L"Block")->GetObjectRef());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->AssignedMtlID(), 3);
    EXPECT_NE(ModifierOf(Part(*loaded, 0)), nullptr);
    EXPECT_EQ(ModifierOf(Part(*loaded, 1))->GetMtlID(0), 6);
    EXPECT_EQ(CombinedIDs(*loaded), (IdSet{3, 6}));
    EXPECT_EQ(Gather(*loaded), (IdSet{3, 6}));

    RemapDir* remap = NewRemapDir();
    auto* clone = static_cast<SimpleComposite*>(composite->Clone(*remap));
    remap->DeleteThis();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(ExposedComposite::MtlIdOf(*clone), 0xFFFF);
    EXPECT_EQ(CombinedIDs(*clone), (IdSet{3, 6}));  // the cloned pipelines carry the IDs
    clone->DeleteThis();
}

}  // namespace
