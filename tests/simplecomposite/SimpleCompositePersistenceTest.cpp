// SimpleComposite's chunks: what Save writes and in which order, Load in any
// order and with chunks missing, old versions, damaged values, the fix-up
// registered once per file operation, and round trips through scene files.
#include "host/foundation/HeapOperators.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/Hold.h"
#include "host/refs/Notify.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SampleFileTest.h"
#include "support/SceneSamples.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using samples::SampleComposite;
using samples::SampleObject;

namespace {

class CompositePersistenceTest : public samples::SampleFileTest {};

// The composite's chunks inside one outer chunk, as the scene file holds them.
std::vector<unsigned char> SaveComposite(SimpleComposite& c) {
    ISave s;
    s.BeginChunk(1);
    EXPECT_EQ(c.Save(&s), IO_OK);
    s.EndChunk();
    return s.Bytes();
}

// Loads from bytes; keep (when given) gets the stream, valid until the next call.
IOResult LoadComposite(const std::vector<unsigned char>& bytes, SimpleComposite& c, ILoad** keep = nullptr) {
    static std::vector<unsigned char> held;
    static std::unique_ptr<ILoad> last;
    held = bytes;
    last = std::make_unique<ILoad>(held);
    EXPECT_EQ(last->OpenChunk(), IO_OK);
    if (keep) *keep = last.get();
    return c.Load(last.get());
}

struct ChunkSeen {
    USHORT id;
    std::size_t size;
};

std::vector<ChunkSeen> Chunks(const std::vector<unsigned char>& bytes) {
    std::vector<ChunkSeen> seen;
    ILoad l(bytes);
    l.OpenChunk();
    while (l.OpenChunk() == IO_OK) {
        seen.push_back({l.CurChunkID(), l.RemainingInChunk()});
        l.CloseChunk();
    }
    return seen;
}

// Writes composite chunks by hand.
struct ChunkWriter {
    ISave s;
    ChunkWriter() { s.BeginChunk(1); }
    template <class T>
    ChunkWriter& Value(USHORT id, const T& v) {
        unsigned long n = 0;
        s.BeginChunk(id);
        s.Write(&v, sizeof v, &n);
        s.EndChunk();
        return *this;
    }
    ChunkWriter& Nested(USHORT id, const std::function<void(ISave&)>& body) {
        s.BeginChunk(id);
        body(s);
        s.EndChunk();
        return *this;
    }
    std::vector<unsigned char> Done() {
        s.EndChunk();
        return s.Bytes();
    }
};

bool SameName(const wchar_t* a, const wchar_t* b) { return a && b ? std::wcscmp(a, b) == 0 : a == b; }

Matrix3 OpTM(SimpleComposite& c, int i) {
    Matrix3 tm;
    c.GetOpTM(0, i, tm, nullptr);
    return tm;
}

}  // namespace

TEST_F(CompositePersistenceTest, SaveWritesItsChunksInOrder) {
    SampleComposite c;
    samples::AppendComponent(c, new SampleObject(1), 0, L"A");
    samples::AppendComponent(c, new SampleObject(2), 1, L"B");
    c.DeleteReference(0, 1);  // a hole still counts
    c.Hidden().Set(1);
    c.OperandFlags() = 0x12345678;
    std::vector<ChunkSeen> seen = Chunks(SaveComposite(c));
    const std::vector<USHORT> order = {1030, 1050, 1000, 1020, 1040, 1060};
    ASSERT_EQ(seen.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(seen[i].id, order[i]);
    EXPECT_EQ(seen[0].size, 4u);
    EXPECT_EQ(seen[2].size, 4u);
    EXPECT_EQ(seen[5].size, 4u);

    // With a material ID given to the whole object, chunk 1070 follows with 2 bytes.
    c.AssignedMtlID() = 7;
    seen = Chunks(SaveComposite(c));
    ASSERT_EQ(seen.size(), 7u);
    EXPECT_EQ(seen[6].id, 1070);
    EXPECT_EQ(seen[6].size, 2u);

    // The values themselves.
    const std::vector<unsigned char> bytes = SaveComposite(c);
    ILoad l(bytes);
    l.OpenChunk();
    std::int32_t version = 0, count = 0;
    unsigned long n = 0;
    l.OpenChunk();
    l.Read(&version, 4, &n);
    l.CloseChunk();
    l.OpenChunk();
    l.CloseChunk();
    l.OpenChunk();
    l.Read(&count, 4, &n);
    EXPECT_EQ(version, 3);
    EXPECT_EQ(count, 2);
}

// Every failed write ends the save with that write's result: the chunks
// written are the leading ones of a full save, the last of them cut short,
// and every chunk the composite opened is closed.
TEST_F(CompositePersistenceTest, AFailedWriteStopsTheSave) {
    SampleComposite c;
    samples::AppendComponent(c, new SampleObject(1), 0, L"Alpha");
    c.AssignedMtlID() = 3;
    const std::vector<unsigned char> fullBytes = SaveComposite(c);
    const std::vector<ChunkSeen> full = Chunks(fullBytes);
    for (std::size_t limit = 0; limit < fullBytes.size(); ++limit) {
        ISave s;
        s.SetLimit(limit);
        s.BeginChunk(1);
        const IOResult res = c.Save(&s);
        ASSERT_EQ(s.OpenChunks(), 1) << limit;
        s.EndChunk();
        const std::vector<ChunkSeen> seen = Chunks(s.Bytes());
        if (res == IO_OK) {
            EXPECT_EQ(seen.size(), full.size()) << limit;
            continue;
        }
        EXPECT_EQ(res, IO_ERROR);
        ASSERT_FALSE(seen.empty()) << limit;
        ASSERT_LE(seen.size(), full.size()) << limit;
        for (std::size_t i = 0; i + 1 < seen.size(); ++i) {
            EXPECT_EQ(seen[i].id, full[i].id) << limit;
            EXPECT_EQ(seen[i].size, full[i].size) << limit;
        }
        EXPECT_EQ(seen.back().id, full[seen.size() - 1].id) << limit;
        EXPECT_LT(seen.back().size, full[seen.size() - 1].size) << limit;
    }
}

TEST_F(CompositePersistenceTest, LoadTakesChunksInAnyOrderAndIgnoresUnknownOnes) {
    NameTab names;
    names.AddName(L"first");
    names.AddName(nullptr);
    names.AddName(L"third");
    BitArray hidden(64);
    hidden.Set(2);
    ChunkWriter w;
    w.Value<std::uint16_t>(1070, 9)
        .Value<std::uint32_t>(1060, 0x30)
        .Nested(1040, [&](ISave& s) { hidden.Save(&s); })
        .Value<std::int32_t>(999, 1)
        .Nested(1020, [&](ISave& s) { names.Save(&s); })
        .Value<std::int32_t>(1000, 3)
        .Nested(1050,
                [](ISave& s) {
                    ShapeObject base;
                    base.SetGenUVs(true);
                    base.Save(&s);
                })
        .Value<std::int32_t>(1030, 3);
    SampleComposite c;
    ILoad* l = nullptr;
    ASSERT_EQ(LoadComposite(w.Done(), c, &l), IO_OK);
    EXPECT_FALSE(l->Obsolete());
    EXPECT_EQ(c.NumRefCols(), 3);
    EXPECT_EQ(c.NumRefs(), 7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(c.GetReference(0, i), nullptr);
        EXPECT_EQ(c.GetReference(1, i), nullptr);
    }
    ASSERT_EQ(c.Names().Count(), 3);
    EXPECT_TRUE(SameName(c.Names()[0], L"first"));
    EXPECT_EQ(c.Names()[1], nullptr);
    EXPECT_TRUE(c.IsSubObjHidden(2));
    EXPECT_FALSE(c.IsSubObjHidden(1));
    EXPECT_EQ(c.Hidden().GetSize(), 64);
    EXPECT_EQ(c.Selected().GetSize(), 0);
    EXPECT_EQ(c.OperandFlags(), 0x30u);
    EXPECT_EQ(c.AssignedMtlID(), 9);
    EXPECT_TRUE(c.GetGenUVs());
}

TEST_F(CompositePersistenceTest, OldVersionsAreMarkedObsoleteAndStillRead) {
    for (std::int32_t version : {1, 2, 3, 4}) {
        ChunkWriter w;
        w.Value<std::int32_t>(1030, version).Value<std::int32_t>(1000, 2).Value<std::uint32_t>(1060, 5);
        SampleComposite c;
        ILoad* l = nullptr;
        ASSERT_EQ(LoadComposite(w.Done(), c, &l), IO_OK) << version;
        EXPECT_EQ(l->Obsolete(), version < 3) << version;
        EXPECT_EQ(c.NumRefCols(), 2);
        EXPECT_EQ(c.OperandFlags(), 5u);
    }
}

// Without its chunks the composite keeps the constructor's values; the base
// still gets its load at the composite's own level. Names follow the columns.
TEST_F(CompositePersistenceTest, MissingChunksKeepTheDefaults) {
    ChunkWriter w;
    w.Value<std::int32_t>(1000, 2);
    SampleComposite c;
    ASSERT_EQ(LoadComposite(w.Done(), c), IO_OK);
    EXPECT_EQ(c.NumRefCols(), 2);
    EXPECT_EQ(c.AssignedMtlID(), 0xFFFF);
    EXPECT_EQ(c.OperandFlags(), 0u);
    EXPECT_FALSE(c.GetGenUVs());
    EXPECT_FALSE(c.IsSubObjHidden(0));
    ASSERT_EQ(c.Names().Count(), 2);
    EXPECT_EQ(c.GetOpName(1), WStr());

    // A name table longer than the columns is cut to them.
    NameTab names;
    for (const wchar_t* n : {L"a", L"b", L"c"}) names.AddName(n);
    ChunkWriter more;
    more.Nested(1020, [&](ISave& s) { names.Save(&s); }).Value<std::int32_t>(1000, 1);
    SampleComposite d;
    ASSERT_EQ(LoadComposite(more.Done(), d), IO_OK);
    ASSERT_EQ(d.Names().Count(), 1);
    EXPECT_EQ(d.GetOpName(0), WStr(L"a"));

    SampleComposite empty;
    ChunkWriter none;
    ASSERT_EQ(LoadComposite(none.Done(), empty), IO_OK);
    EXPECT_EQ(empty.NumRefCols(), 0);
}

// A failed chunk ends the load with its result: no fix-up is registered.
TEST_F(CompositePersistenceTest, DamagedChunksFailTheLoad) {
    struct Case {
        const char* what;
        std::function<void(ChunkWriter&)> write;
    } cases[] = {
        {"negative count", [](ChunkWriter& w) { w.Value<std::int32_t>(1000, -1); }},
        {"count the file cannot hold", [](ChunkWriter& w) { w.Value<std::int32_t>(1000, 0x7FFFFFFF); }},
        {"count cut off", [](ChunkWriter& w) { w.Value<std::int16_t>(1000, 2); }},
        {"version cut off", [](ChunkWriter& w) { w.Value<std::int8_t>(1030, 3); }},
        {"flags cut off", [](ChunkWriter& w) { w.Value<std::int16_t>(1060, 3); }},
        {"material ID cut off", [](ChunkWriter& w) { w.Value<std::int8_t>(1070, 3); }},
        {"names past their chunk", [](ChunkWriter& w) { w.Value<std::int32_t>(1020, 5); }},
        {"bits past their chunk", [](ChunkWriter& w) { w.Value<std::int32_t>(1040, 500); }},
        {"base cut off",
         [](ChunkWriter& w) {
             w.Nested(1050, [](ISave& s) {
                 const std::int16_t half = 1;
                 unsigned long n = 0;
                 s.BeginChunk(0x2800);
                 s.Write(&half, sizeof half, &n);
                 s.EndChunk();
             });
         }},
    };
    for (const Case& c : cases) {
        ChunkWriter w;
        w.Value<std::int32_t>(1030, 3);
        c.write(w);
        w.Value<std::uint32_t>(1060, 0x77);  // after the damage: never read
        SampleComposite composite;
        ILoad* l = nullptr;
        EXPECT_EQ(LoadComposite(w.Done(), composite, &l), IO_ERROR) << c.what;
        EXPECT_FALSE(l->ErrorMessage().isNull()) << c.what;
        EXPECT_NE(composite.OperandFlags(), 0x77u) << c.what;
        EXPECT_FALSE(SampleComposite::LoadInProgress()) << c.what;
        EXPECT_EQ(NumNotificationsRegistered(NOTIFY_FILE_POST_OPEN), 0) << c.what;
    }
}

// The first composite of a file operation registers the fix-up for the three
// codes that end one; the next composites register nothing. Any of the three
// ends the operation and takes every registration away.
TEST_F(CompositePersistenceTest, TheFixUpIsRegisteredOncePerFileOperation) {
    for (int code : {NOTIFY_FILE_POST_OPEN, NOTIFY_POST_IMPORT, NOTIFY_FILE_POST_MERGE}) {
        ChunkWriter w;
        w.Value<std::int32_t>(1000, 1);
        const std::vector<unsigned char> bytes = w.Done();
        SampleComposite a, b;
        ASSERT_EQ(LoadComposite(bytes, a), IO_OK);
        EXPECT_TRUE(SampleComposite::LoadInProgress());
        ASSERT_EQ(LoadComposite(bytes, b), IO_OK);
        for (int registered : {NOTIFY_FILE_POST_OPEN, NOTIFY_POST_IMPORT, NOTIFY_FILE_POST_MERGE})
            EXPECT_EQ(NumNotificationsRegistered(registered), 1) << code;
        BroadcastNotification(code);
        EXPECT_FALSE(SampleComposite::LoadInProgress()) << code;
        for (int registered : {NOTIFY_FILE_POST_OPEN, NOTIFY_POST_IMPORT, NOTIFY_FILE_POST_MERGE})
            EXPECT_EQ(NumNotificationsRegistered(registered), 0) << code;
    }
}

// A scene file with two composites: the flag is up while the file loads and
// the end of the open clears it.
TEST_F(CompositePersistenceTest, LoadingAFileEndsWithTheFixUp) {
    Scene scene;
    samples::BuildSampleScene(scene, 1);  // two composites, one inside the other
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    ASSERT_FALSE(bytes.empty());
    struct Probe {
        static void Proc(void* param, NotifyInfo*) {
            *static_cast<int*>(param) =
                SampleComposite::LoadInProgress() ? NumNotificationsRegistered(NOTIFY_FILE_POST_OPEN) : -1;
        }
    };
    int seen = 0;
    RegisterNotification(Probe::Proc, &seen, NOTIFY_FILE_POST_OPEN);  // runs before the fix-up
    Scene loaded;
    ILoad iload(bytes);
    ASSERT_EQ(SceneFile::Load(iload, loaded), IO_OK);
    UnRegisterNotification(Probe::Proc, &seen, NOTIFY_FILE_POST_OPEN);
    EXPECT_EQ(seen, 2);  // the probe and one fix-up
    EXPECT_FALSE(SampleComposite::LoadInProgress());
    EXPECT_EQ(NumNotificationsRegistered(NOTIFY_FILE_POST_MERGE), 0);
}

// A composite with holes, names (a null one), hidden flags, classification,
// material ID and a shared component comes back from a real file as it was.
TEST_F(CompositePersistenceTest, ACompositeRoundTripsThroughASceneFile) {
    Scene scene;
    samples::BuildSampleScene(scene, 0);
    const std::string path = TempPath("composite_roundtrip.scene");
    WStr message;
    ASSERT_EQ(SceneFile::SaveFile(scene, path.c_str(), &message), IO_OK) << message.data();
    Scene loaded;
    ASSERT_EQ(SceneFile::LoadFile(path.c_str(), loaded, &message), IO_OK) << message.data();
    std::remove(path.c_str());

    auto* c = dynamic_cast<SampleComposite*>(loaded.FindNode(L"Block")->GetObjectRef());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->NumRefCols(), 3);
    ASSERT_NE(c->GetReference(0, 0), nullptr);
    EXPECT_EQ(static_cast<SampleObject*>(c->GetReference(0, 0))->Size(), 1);
    // The shared component is the object of node "Shared".
    EXPECT_EQ(c->GetReference(0, 1), loaded.FindNode(L"Shared")->GetObjectRef());
    // Component 2 lost its object: a hole, its controller kept.
    EXPECT_EQ(c->GetReference(0, 2), nullptr);
    EXPECT_NE(c->GetReference(1, 2), nullptr);
    EXPECT_EQ(OpTM(*c, 1), TransMatrix(Point3(1, 0, 0)));
    EXPECT_EQ(c->GetOpName(0), WStr(L"Wheel"));
    EXPECT_EQ(c->Names()[1], nullptr);
    EXPECT_EQ(c->GetOpName(2), WStr(L"Body"));
    EXPECT_TRUE(c->IsSubObjHidden(1));
    EXPECT_FALSE(c->IsSubObjHidden(0));
    EXPECT_EQ(c->Selected().NumberSet(), 0);
    EXPECT_EQ(c->OperandFlags(), 5u);
    EXPECT_EQ(c->AssignedMtlID(), 4);
    EXPECT_TRUE(c->GetGenUVs());
}

TEST_F(CompositePersistenceTest, NestedCompositesRoundTrip) {
    Scene scene;
    samples::BuildSampleScene(scene, 1);
    Scene loaded;
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    ILoad iload(bytes);
    ASSERT_EQ(SceneFile::Load(iload, loaded), IO_OK);
    INode* outerNode = loaded.FindNode(L"Outer");
    ASSERT_NE(outerNode, nullptr);
    auto* outer = dynamic_cast<SampleComposite*>(outerNode->GetObjectRef());
    ASSERT_NE(outer, nullptr);
    auto* inner = dynamic_cast<SampleComposite*>(outer->GetReference(0, 0));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetOpName(0), WStr(L"Inner part"));
    EXPECT_EQ(static_cast<SampleObject*>(inner->GetReference(0, 0))->Size(), 11);
    EXPECT_EQ(OpTM(*inner, 0), TransMatrix(Point3(0.5f, 0, 0)));
    EXPECT_EQ(outer->GetOpName(1), WStr(L"W\u00e4hlbar \U0001F600"));
    ASSERT_NE(outer->GetRenderParams(), nullptr);
    EXPECT_EQ(outer->GetRenderParams()->thickness, 2.5f);
    INode* child = loaded.FindNode(L"Child");
    EXPECT_EQ(child->GetParentNode(), outerNode);
    auto* keyed = dynamic_cast<KeyedMatrix3Control*>(child->GetTMController());
    ASSERT_NE(keyed, nullptr);
    ASSERT_EQ(keyed->NumKeys(), 2);
    EXPECT_EQ(keyed->Keys()[1].first, 30);
    EXPECT_EQ(keyed->Keys()[1].second, TransMatrix(Point3(4, 0, 0)));
}

// A damaged file can put a target of the wrong kind into a row; once the
// file operation has ended such a slot is a hole, and the rest stays.
TEST_F(CompositePersistenceTest, TargetsOfTheWrongKindBecomeHolesAtTheEndOfTheLoad) {
    Scene scene;
    auto* c = new SampleComposite();
    samples::AppendComponent(*c, new SampleObject(1), 0, L"Kept");
    samples::AppendComponent(*c, new SampleObject(2), 1, L"Swapped");
    scene.CreateNode(c, L"Block");
    std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    // The composite's reference list (the only one of 5 slots): chunk 0x5C12
    // of 24 bytes. Swap the object and the controller of component 1.
    const std::vector<unsigned char> header = {0x12, 0x5C, 24, 0, 0, 0, 5, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    ASSERT_NE(at, bytes.end());
    const auto slot = [&](int s) { return at + static_cast<long>(header.size()) + 4 * s; };
    std::swap_ranges(slot(3), slot(4), slot(4));

    Scene loaded;
    ILoad iload(bytes);
    ASSERT_EQ(SceneFile::Load(iload, loaded), IO_OK);
    auto* lc = static_cast<SampleComposite*>(loaded.FindNode(L"Block")->GetObjectRef());
    ASSERT_EQ(lc->NumRefCols(), 2);
    EXPECT_NE(lc->GetReference(0, 0), nullptr);
    EXPECT_NE(lc->GetReference(1, 0), nullptr);
    EXPECT_EQ(lc->GetReference(0, 1), nullptr);
    EXPECT_EQ(lc->GetReference(1, 1), nullptr);
    EXPECT_EQ(lc->GetOpName(1), WStr(L"Swapped"));
    EXPECT_EQ(lc->SuperClassID(), GEOMOBJECT_CLASS_ID);  // classifying walks only the kept component
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
}

// The fix-up belongs to the load that listed the composites: one freed
// before it runs is not visited, the others are, and a fix-up that never
// runs leaves no composite pointing at it.
TEST_F(CompositePersistenceTest, TheEndOfLoadFixUpBelongsToItsLoad) {
    ChunkWriter w;
    w.Value<std::int32_t>(1000, 1);
    std::vector<unsigned char> one = w.Done();
    std::vector<unsigned char> two = one;
    two.insert(two.end(), one.begin(), one.end());
    {
        ILoad iload(two);
        auto* gone = new SampleComposite();
        SampleComposite kept;
        ASSERT_EQ(iload.OpenChunk(), IO_OK);
        ASSERT_EQ(gone->Load(&iload), IO_OK);
        ASSERT_EQ(iload.CloseChunk(), IO_OK);
        ASSERT_EQ(iload.OpenChunk(), IO_OK);
        ASSERT_EQ(kept.Load(&iload), IO_OK);
        ASSERT_EQ(iload.CloseChunk(), IO_OK);
        gone->DeleteThis();
        kept.ReplaceReference(1, new FixedMatrix3Control());  // a controller where the object belongs
        BroadcastNotification(NOTIFY_FILE_POST_OPEN);
        EXPECT_FALSE(SampleComposite::LoadInProgress());
        EXPECT_NE(kept.GetReference(0, 0), nullptr);  // the end of the file operation checks nothing
        EXPECT_EQ(iload.RunPostLoadCallbacks(), IO_OK);
        EXPECT_EQ(kept.GetReference(0, 0), nullptr);
    }
    {
        auto iload = std::make_unique<ILoad>(one);
        auto* kept = new SampleComposite();
        ASSERT_EQ(iload->OpenChunk(), IO_OK);
        ASSERT_EQ(kept->Load(iload.get()), IO_OK);
        iload.reset();  // the load was given up
        kept->DeleteThis();
    }
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
}

// Fixing one composite's slot can let go of another listed composite: a
// nested composite and its controller swapped between the object and the
// controller slot of the outer one. Both slots become holes, the nested
// composite and the controller are freed with nothing left pointing at them.
TEST_F(CompositePersistenceTest, ANestedCompositeSwappedWithItsControllerBecomesAHole) {
    Scene scene;
    auto* inner = new SampleComposite();
    samples::AppendComponent(*inner, new SampleObject(5), 0, L"Deep");
    auto* outer = new SampleComposite();
    samples::AppendComponent(*outer, new SampleObject(1), 0, L"Kept");
    samples::AppendComponent(*outer, inner, 1, L"Nested");
    scene.CreateNode(outer, L"Block");
    std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    // The outer composite's reference list: 5 slots, 24 bytes.
    const std::vector<unsigned char> header = {0x12, 0x5C, 24, 0, 0, 0, 5, 0, 0, 0};
    auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
    ASSERT_NE(at, bytes.end());
    const auto slot = [&](int s) { return at + static_cast<long>(header.size()) + 4 * s; };
    std::swap_ranges(slot(3), slot(4), slot(4));

    const long blocks = TavloHeap::LiveBlocks();
    {
        Scene loaded;
        ILoad iload(bytes);
        WStr message;
        ASSERT_EQ(SceneFile::Load(iload, loaded, &message), IO_OK) << message.data();
        auto* lc = static_cast<SampleComposite*>(loaded.FindNode(L"Block")->GetObjectRef());
        ASSERT_EQ(lc->NumRefCols(), 2);
        EXPECT_NE(lc->GetReference(0, 0), nullptr);
        EXPECT_EQ(lc->GetReference(0, 1), nullptr);
        EXPECT_EQ(lc->GetReference(1, 1), nullptr);
        Box3 box;
        lc->GetLocalBoundBox(0, nullptr, nullptr, box);
        EXPECT_EQ(lc->SuperClassID(), GEOMOBJECT_CLASS_ID);
        // Saving what loaded and loading it again gives the same bytes.
        const std::vector<unsigned char> again = samples::SaveSceneBytes(loaded);
        Scene reloaded;
        ILoad reload(again);
        ASSERT_EQ(SceneFile::Load(reload, reloaded), IO_OK);
        EXPECT_EQ(samples::SaveSceneBytes(reloaded), again);
    }
    EXPECT_EQ(TavloHeap::LiveBlocks(), blocks);  // nothing the load let go of is kept
}
