// The scene file: nodes, objects and controllers round-trip through a real
// file with their sharing, holes and hierarchy; every kind of damaged or
// hostile file fails with a message, frees what it made and leaves the open
// scene as it was.
#include "host/foundation/FileSystem.h"
#include "host/foundation/HeapOperators.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/geometry/Mesh.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/ObjectState.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/refs/Notify.h"
#include "host/scene/Control.h"
#include "host/scene/DefaultMatrix3Control.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SceneSamples.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <new>
#include <string>
#include <vector>

using tavlo::FileSystem;

using samples::SampleObject;

namespace {

// These tests write scenes out, read them back and compare the result, and feed the loader
// hand-built files to see what it refuses and how. The fixture sets up shared state for each test:
// the sample classes, the global hold and a counter fed by the post-open notification. Valid files
// come from saving a live scene. FileBuilder lays out malformed or unusual ones chunk by chunk,
// numbering objects in the order they are written. Most checks then ask for the result code, part
// of the message and the state of the receiving scene. Tables of cases carry the variations, so a
// new fault usually needs just one more entry.
int postOpenCount = 0;
void CountPostOpen(void*, NotifyInfo*) { ++postOpenCount; }

class SceneFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        theHold.Reset();
        // The counter is a global that outlives a single test, so it has to start from zero here
        // or a load in an earlier test would be counted in this one.
        postOpenCount = 0;
        // The procedure, the null parameter and the code are repeated unchanged in TearDown to
        // take this registration back. Keep the two calls alike: a registration left behind would
        // make the next test count each load twice.
        RegisterNotification(CountPostOpen, nullptr, NOTIFY_FILE_POST_OPEN);
    }
    void TearDown() override {
        // Undone here rather than at the end of each test, because a failed ASSERT returns from
        // the test body early while TearDown still runs.
        UnRegisterNotification(CountPostOpen, nullptr, NOTIFY_FILE_POST_OPEN);
        theHold.Reset();
    }
};

INode* Named(Scene& scene, const wchar_t* name) { return scene.FindNode(name); }

// The cast is unchecked, so the caller must already know that the node holds a fixed controller or
// one derived from it. The controller layout test skips this call for a keyed controller for that
// reason.
Matrix3 ValueOf(INode* node) { return static_cast<FixedMatrix3Control*>(node->GetTMController())->Value(); }

// Writes files by hand, chunk by chunk, for the damaged and hostile cases.
class FileBuilder {
public:
    explicit FileBuilder(std::int32_t version = 1, bool withVersion = true) {
        // The scene chunk opened here stays open until Done, so everything added in between lies
        // inside it. With withVersion false the version chunk is left out, which gives the file
        // that the "no version" case needs.
        s_.BeginChunk(0x5C00);
        if (withVersion) Chunk(0x5C01, &version, sizeof version);
    }
    // An object of the given class with refs; data writes its data chunks.
    FileBuilder& Object(SClass_ID super, Class_ID id, std::vector<std::int32_t> refs,
                        const std::function<void(ISave&)>& data = {}) {
        // Each call adds one object, numbered from 0 in call order, and the references are such
        // numbers, with -1 for an empty slot. A reference may point ahead to an object not yet
        // written, as a node's references usually do here. Nothing is checked, so a wrong number
        // goes into the file as given.
        s_.BeginChunk(0x5C02);
        const std::uint32_t cls[3] = {static_cast<std::uint32_t>(super), static_cast<std::uint32_t>(id.PartA()),
                                      static_cast<std::uint32_t>(id.PartB())};
        Chunk(0x5C10, cls, sizeof cls);
        // The data chunk is opened and closed even when there is no data function, so an object
        // without data still has its class, data and reference chunks in that order.
        s_.BeginChunk(0x5C11);
        if (data) data(s_);
        s_.EndChunk();
        s_.BeginChunk(0x5C12);
        // The list is a 32-bit count followed by that many 32-bit indices. For {-1, 1} that makes
        // 12 bytes: the count 2, then -1, then 1. An empty list is the 4-byte count 0 alone.
        const auto count = static_cast<std::int32_t>(refs.size());
        Write(&count, sizeof count);
        if (count) Write(refs.data(), refs.size() * 4);
        s_.EndChunk();
        s_.EndChunk();
        return *this;
    }
    // A node's slot 0 is its transform controller and slot 1 its object, so {-1, 1} is a node
    // without a controller whose object is number 1 in the file. The parent is also an object
    // number, written in the node's data chunk rather than as a reference; -1 means no parent.
    FileBuilder& Node(std::vector<std::int32_t> refs, std::int32_t parent = -1) {
        return Object(NODE_SUPER_CLASS_ID, Class_ID(1, 0), std::move(refs),
                      [parent](ISave& s) { Put(s, 0x0130, &parent, sizeof parent); });
    }
    FileBuilder& Sample(std::vector<std::int32_t> refs = {-1}) {
        return Object(GEOMOBJECT_CLASS_ID, SampleObject::kClassID, std::move(refs));
    }
    // Puts a chunk straight into the scene chunk with none of the structure that Object adds, so a
    // test can supply an object chunk that is empty, garbage or in another order.
    FileBuilder& Raw(USHORT id, const void* data, std::size_t size) {
        Chunk(id, data, size);
        return *this;
    }
    // Closes the scene chunk, so it must be the last call on a builder. The trailing bytes are
    // added after that, outside the length the scene chunk records, which is how the "trailing
    // data" case gets bytes after the scene.
    std::vector<unsigned char> Done(const std::vector<unsigned char>& trailing = {}) {
        s_.EndChunk();
        std::vector<unsigned char> bytes = s_.Bytes();
        bytes.insert(bytes.end(), trailing.begin(), trailing.end());
        return bytes;
    }

    // Public and static because the data functions passed to Object are handed a bare ISave and
    // write their chunks through this.
    static void Put(ISave& s, USHORT id, const void* data, std::size_t size) {
        unsigned long n = 0;
        s.BeginChunk(id);
        s.Write(data, static_cast<unsigned long>(size), &n);
        s.EndChunk();
    }

private:
    void Chunk(USHORT id, const void* data, std::size_t size) { Put(s_, id, data, size); }
    void Write(const void* data, std::size_t size) {
        unsigned long n = 0;
        s_.Write(data, static_cast<unsigned long>(size), &n);
    }
    ISave s_;
};

}  // namespace

TEST_F(SceneFileTest, NodesObjectsAndControllersRoundTripThroughAFile) {
    Scene scene;
    // A and B are given the same object, and that object refers to a second one. A loader that
    // made a copy for each node would still get the sizes right, so the pointer comparison further
    // down is what proves the sharing.
    auto* shared = new SampleObject(5);
    auto* inner = new SampleObject(6);
    shared->Refer(inner);
    INode* a = scene.CreateNode(shared, L"A");
    INode* b = scene.CreateNode(shared, L"B");
    INode* c = scene.CreateNode(new SampleObject(9), L"C");
    // With neither object nor name this node cannot be looked up by name. It is the fourth
    // created, so it is found again as index 3, which also relies on the order being kept.
    scene.CreateNode(nullptr, nullptr);
    a->AttachChild(c);
    c->SetSelected(true);
    c->SetWireColor(0x00112233);
    c->SetObjOffsetTM(TransMatrix(Point3(0, 0, 3)));
    b->SetTMController(new FixedMatrix3Control(TransMatrix(Point3(1, 2, 3))));

    const std::string path = TempPath("scene_roundtrip.scene");
    WStr message;
    ASSERT_EQ(SceneFile::SaveFile(scene, path.c_str(), &message), IO_OK) << message.data();

    Scene loaded;
    ASSERT_EQ(SceneFile::LoadFile(path.c_str(), loaded, &message), IO_OK) << message.data();
    // Removed as soon as it has been read, so that a failing ASSERT below does not leave the file
    // behind.
    std::remove(path.c_str());
    EXPECT_EQ(postOpenCount, 1);
    ASSERT_EQ(loaded.NodeCount(), 4);
    INode* la = Named(loaded, L"A");
    INode* lb = Named(loaded, L"B");
    INode* lc = Named(loaded, L"C");
    ASSERT_TRUE(la && lb && lc);
    EXPECT_EQ(loaded.GetNode(0), la);  // the scene's order is kept
    // The instance stays one object, with its own reference.
    ASSERT_NE(la->GetObjectRef(), nullptr);
    EXPECT_EQ(la->GetObjectRef(), lb->GetObjectRef());
    auto* lshared = static_cast<SampleObject*>(la->GetObjectRef());
    EXPECT_EQ(lshared->Size(), 5);
    ASSERT_NE(lshared->Inner(), nullptr);
    EXPECT_EQ(static_cast<SampleObject*>(lshared->Inner())->Size(), 6);
    // Hierarchy, flags, offset and controller values.
    EXPECT_EQ(lc->GetParentNode(), la);
    EXPECT_EQ(la->NumberOfChildren(), 1);
    EXPECT_TRUE(lc->Selected());
    EXPECT_FALSE(la->Selected());
    EXPECT_EQ(lc->GetWireColor(), 0x00112233u);
    EXPECT_EQ(lc->GetObjOffsetTM(), TransMatrix(Point3(0, 0, 3)));
    EXPECT_EQ(ValueOf(lb), TransMatrix(Point3(1, 2, 3)));
    EXPECT_NE(dynamic_cast<DefaultMatrix3Control*>(la->GetTMController()),
              nullptr);  // the scene's default kept its class
    EXPECT_EQ(static_cast<SampleObject*>(lc->GetObjectRef())->Size(), 9);
    // The node without an object keeps its hole.
    INode* empty = loaded.GetNode(3);
    EXPECT_EQ(empty->GetObjectRef(), nullptr);
    EXPECT_NE(empty->GetTMController(), nullptr);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);  // loading is not an undoable change
}

TEST_F(SceneFileTest, LoadingReplacesTheNodesOfTheScene) {
    Scene source;
    source.CreateNode(new SampleObject(1), L"New");
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(source);
    Scene scene;
    scene.CreateNode(new SampleObject(2), L"Old");
    ILoad iload(bytes);
    ASSERT_EQ(SceneFile::Load(iload, scene), IO_OK);
    // A count of 1 together with finding "New" shows that "Old" is gone: the load replaces the
    // nodes and does not add to them.
    ASSERT_EQ(scene.NodeCount(), 1);
    EXPECT_NE(Named(scene, L"New"), nullptr);
}

// A handler of the notification after the load that fails does not make a load that replaced the
// scene a failure; after a failed load its failure passes on, the scene as it was.
TEST_F(SceneFileTest, AFailingPostOpenHandlerDoesNotFailALoadThatReplacedTheScene) {
    struct Throws {
        static void Proc(void*, NotifyInfo*) { throw std::bad_alloc(); }
    };
    Scene source;
    source.CreateNode(new SampleObject(1), L"New");
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(source);
    // The first half of a good file: the scene chunk's recorded length runs past the end of the
    // data, so this load has to fail.
    const std::vector<unsigned char> damaged(bytes.begin(),
                                             bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    RegisterNotification(Throws::Proc, nullptr, NOTIFY_FILE_POST_OPEN);
    Scene scene;
    scene.CreateNode(new SampleObject(2), L"Old");
    ILoad broken(damaged);
    // The load has already failed when the handler throws, so no new scene could be lost and the
    // exception reaches the caller. The second load has replaced the scene by the time the handler
    // throws, and there the result must still be IO_OK.
    EXPECT_THROW(SceneFile::Load(broken, scene), std::bad_alloc);
    EXPECT_NE(Named(scene, L"Old"), nullptr);
    ILoad iload(bytes);
    EXPECT_EQ(SceneFile::Load(iload, scene), IO_OK);
    UnRegisterNotification(Throws::Proc, nullptr, NOTIFY_FILE_POST_OPEN);
    EXPECT_EQ(scene.NodeCount(), 1);
    EXPECT_NE(Named(scene, L"New"), nullptr);
    // An exception passing through the load must not leave the hold suspended, or later edits
    // would go unrecorded.
    EXPECT_FALSE(theHold.IsSuspended());
}

// Each case is one fault; the scene open before keeps its node and object,
// and everything the load made is freed again.
TEST_F(SceneFileTest, DamagedAndHostileFilesFailAndLeaveTheSceneUntouched) {
    const Class_ID fixed(0x5ab1e002, 0);
    const auto control = [&](FileBuilder& f) -> FileBuilder& { return f.Object(CTRL_MATRIX3_CLASS_ID, fixed, {}); };
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        const wchar_t* words;  // part of the message
    };
    std::vector<Case> cases;
    {
        FileBuilder f;
        // Node 0 takes object 1 as its controller and object 2 as its object, so every reference
        // is good. It must stay the first entry, because the end of the test loads cases[0] by
        // position.
        cases.push_back(
            {"valid reference", f.Node({1, 2}).Object(CTRL_MATRIX3_CLASS_ID, fixed, {}).Sample().Done(), nullptr});
    }
    {
        ISave s;
        s.BeginChunk(0x1234);
        s.EndChunk();
        cases.push_back({"not a scene", s.Bytes(), L"not a scene file"});
    }
    cases.push_back({"empty file", {}, L"not a scene file"});
    cases.push_back({"no version", FileBuilder(1, false).Done(), L"no version"});
    cases.push_back({"newer version", FileBuilder(2).Done(), L"version 2"});
    {
        FileBuilder f;
        cases.push_back({"unknown class", f.Node({-1, 1}).Object(GEOMOBJECT_CLASS_ID, Class_ID(1, 2), {}).Done(),
                         L"no plug-in registered"});
    }
    {
        FileBuilder f;
        // The file holds only object 0, so index 7 names nothing. The next case uses -5, since -1
        // is the one negative value that means an empty slot.
        cases.push_back({"missing object", f.Node({-1, 7}).Done(), L"not in the file"});
    }
    {
        FileBuilder f;
        cases.push_back({"negative index", f.Node({-1, -5}).Done(), L"not in the file"});
    }
    {
        FileBuilder f;
        // A node has slots 0 and 1, so the third entry in the list is slot 2, which has nowhere to
        // go. It names a real object; an empty extra slot is tolerated, as the "an empty slot
        // listed" case of the next test shows for a controller.
        cases.push_back({"slot past the end", f.Node({-1, 1, 1}).Sample().Done(), L"slot 2"});
    }
    {
        FileBuilder f;
        // Object 1 refers to 2 and 2 back to 1. The node refers to 1, so the loop is reachable
        // from the scene and not merely a pair of objects that nothing uses.
        cases.push_back({"loop", f.Node({-1, 1}).Sample({2}).Sample({1}).Done(), L"loop"});
    }
    {
        FileBuilder f;
        cases.push_back({"self reference", f.Node({-1, 1}).Sample({1}).Done(), L"loop"});
    }
    {
        FileBuilder f;
        cases.push_back({"unused object", f.Node({-1, -1}).Sample().Done(), L"used by nothing"});
    }
    {
        FileBuilder f;
        // Both slots name object 1, a controller. Slot 0 may hold it, but slot 1 is for an object,
        // so the fault is the kind of the target and not a missing one.
        cases.push_back({"wrong kind", control(f.Node({1, 1})).Done(), L"cannot hold"});
    }
    {
        FileBuilder f;
        // Node 0 names node 1 as its parent and node 1 names node 0. The references are all empty,
        // so only the parent links form the loop.
        cases.push_back({"parent loop", f.Node({-1, -1}, 1).Node({-1, -1}, 0).Done(), L"ancestor"});
    }
    {
        FileBuilder f;
        cases.push_back({"parent not a node", f.Node({-1, 1}, 1).Sample().Done(), L"not a node"});
    }
    {
        FileBuilder f;
        cases.push_back({"trailing data", f.Node({-1, -1}).Done({1, 2, 3}), L"after its scene"});
    }
    {
        FileBuilder f;
        f.Node({-1, -1});
        // At 4 bytes a slot, 2^30 slots come to 2^32 bytes, which wraps to 0 in 32-bit arithmetic.
        // The count therefore has to be held against the chunk's length in a way that cannot
        // overflow. Only one index, -1, actually follows it.
        const std::int32_t refs[2] = {1 << 30, -1};  // a slot count far past its chunk
        f.Raw(0x5C02, nullptr, 0);
        cases.push_back({"no class", f.Done(), L"has no class"});
        FileBuilder g;
        g.Object(NODE_SUPER_CLASS_ID, Class_ID(1, 0), {}, [&](ISave&) {});
        std::vector<unsigned char> bytes = g.Done();
        // Replace the node's empty reference list with one that claims 2^30 slots.
        bytes.erase(bytes.end() - 4, bytes.end());
        const auto* p = reinterpret_cast<const unsigned char*>(refs);
        bytes.insert(bytes.end(), p, p + sizeof refs);
        // A chunk header is a 2-byte id and a 4-byte length, low byte first, that leaves out the
        // header itself. The scene header takes bytes 0 to 5 and the version chunk 6 to 15, so the
        // object chunk starts at 16 with its length at 18. The list grew from 4 to 8 bytes, so
        // both enclosing lengths grow by 4: from 50 to 54 and from 34 to 38. Neither low byte
        // carries. With the lengths consistent, the slot count is the only fault left.
        bytes[2] = static_cast<unsigned char>(bytes[2] + 4);    // the scene chunk
        bytes[18] = static_cast<unsigned char>(bytes[18] + 4);  // the object chunk
        bytes[bytes.size() - 8 - 4] = 8;                        // the list's own length
        cases.push_back({"slot count past its chunk", bytes, L"reference slots"});
    }
    {
        FileBuilder f;
        const std::uint32_t cls[3] = {GEOMOBJECT_CLASS_ID, 0x7E570001, 1};
        // Four bytes are fewer than the 6 of a chunk header, so no chunk can be read from the
        // content.
        f.Raw(0x5C02, cls, 4);  // an object chunk whose content is no chunk
        cases.push_back({"garbage object", f.Done(), nullptr});
    }
    {
        FileBuilder f;
        std::int32_t huge = 0x7FFFFFFF;
        f.Object(GEOMOBJECT_CLASS_ID, SampleObject::kClassID, {}, [&](ISave& s) {
            // Writes 2 of the integer's 4 bytes. The chunk itself is well formed, so the fault
            // only shows when the object reads its own data.
            FileBuilder::Put(s, 0x0A00, &huge, 2);  // a size cut off
        });
        cases.push_back({"object data cut off", f.Done(), L"failed to load"});
    }
    {
        FileBuilder f;
        f.Object(NODE_SUPER_CLASS_ID, Class_ID(1, 0), {-1, -1}, [](ISave& s) {
            const std::int32_t names[2] = {2, -1};
            FileBuilder::Put(s, 0x0100, names, sizeof names);
        });
        cases.push_back({"node name table", f.Done(), L"failed to load"});
    }

    for (const Case& c : cases) {
        Scene scene;
        auto* before = new SampleObject(42);
        scene.CreateNode(before, L"Before");
        // Counted once the scene and its object exist, so that those blocks are in both readings
        // and a difference afterwards comes from what the load made and did not free.
        const long blocks = TavloHeap::LiveBlocks();
        postOpenCount = 0;
        ILoad iload(c.bytes.data(), c.bytes.size());
        WStr message;
        const IOResult res = SceneFile::Load(iload, scene, &message);
        // The notification goes out exactly once whether the load succeeds or fails, so its
        // handlers cannot take it as a sign of success.
        EXPECT_EQ(postOpenCount, 1) << c.what;
        // Leaving here also matters for the checks below: a load that succeeded has replaced the
        // nodes, so the pointer kept in before may no longer be valid.
        if (!c.words && res == IO_OK) continue;  // a control case, or damage the format tolerates
        EXPECT_EQ(res, IO_ERROR) << c.what;
        EXPECT_FALSE(message.isNull()) << c.what;
        if (c.words) {
            EXPECT_NE(message.str().find(c.words), std::wstring::npos) << c.what;
        }

        ASSERT_EQ(scene.NodeCount(), 1) << c.what;
        EXPECT_EQ(scene.GetNode(0)->GetObjectRef(), before) << c.what;
        EXPECT_EQ(before->Size(), 42);
        EXPECT_EQ(TavloHeap::LiveBlocks(), blocks) << c.what;
    }
    // The control case does load.
    Scene scene;
    ILoad iload(cases[0].bytes);
    EXPECT_EQ(SceneFile::Load(iload, scene), IO_OK);
}

// A fixed or default controller laid out as the writer lays it out is read
// in one piece; every other layout of a controller's chunks reads as it
// always did, whatever its size.
TEST_F(SceneFileTest, ControllerChunksOfEveryLayoutLoad) {
    float value[12];
    Matrix3 m;
    for (int r = 0; r < 4; ++r) {
        // Fills in 1 to 12 row by row, so row 1 is 4, 5, 6. The elements all differ and none is
        // zero, so a value that was skipped, shifted or read in the wrong order does not equal m.
        for (int c = 0; c < 3; ++c) value[r * 3 + c] = static_cast<float>(r * 3 + c + 1);
        m.SetRow(r, Point3(value[r * 3], value[r * 3 + 1], value[r * 3 + 2]));
    }
    const auto classChunk = [](const Class_ID& id, std::size_t size = 12) {
        return [id, size](ISave& s) {
            const std::uint32_t cls[4] = {CTRL_MATRIX3_CLASS_ID, static_cast<std::uint32_t>(id.PartA()),
                                          static_cast<std::uint32_t>(id.PartB()), 0};
            // The class is three 32-bit words, 12 bytes. A size of 16 also writes the zero at the
            // end of the array, which gives the longer class chunk that must still load.
            FileBuilder::Put(s, 0x5C10, cls, size);
        };
    };
    const auto dataChunk = [&value](USHORT valueId) {
        // Holds value by reference, so the array has to outlive the parts made here; it does,
        // being declared ahead of them in the same test.
        return [&value, valueId](ISave& s) {
            s.BeginChunk(0x5C11);
            FileBuilder::Put(s, valueId, value, sizeof value);
            s.EndChunk();
        };
    };
    // count slots claimed, listed ones -1.
    const auto refsChunk = [](std::int32_t count, std::size_t listed) {
        return [count, listed](ISave& s) {
            std::vector<std::int32_t> list{count};
            list.resize(1 + listed, -1);
            FileBuilder::Put(s, 0x5C12, list.data(), list.size() * 4);
        };
    };
    using Part = std::function<void(ISave&)>;
    struct Case {
        const char* what;
        std::vector<Part> parts;  // the object chunk's chunks, in order
        Class_ID loadsAs;         // Class_ID() when the load fails
        bool valueKept;
        const wchar_t* words;  // of the failure
    };
    const Class_ID fixed = fixedMatrix3ControlClassID, keyed = keyedMatrix3ControlClassID;
    // As written, the object's content is 88 bytes: 18 for the class chunk, 60 for the data with
    // its nested value and 10 for the references. Several other rows are 88 bytes as well, among
    // them the value under another id, the references first and the slot claimed but not listed.
    // Size alone therefore cannot tell the usual layout from the others; the ids, the class and
    // the count have to be looked at too.
    const Case cases[] = {
        {"as written", {classChunk(fixed), dataChunk(0x0200), refsChunk(0, 0)}, fixed, true, nullptr},
        {"a default controller",
         {classChunk(defaultMatrix3ControlClassID), dataChunk(0x0200), refsChunk(0, 0)},
         defaultMatrix3ControlClassID,
         true,
         nullptr},
        {"the value under another id", {classChunk(fixed), dataChunk(0x0201), refsChunk(0, 0)}, fixed, false, nullptr},
        {"the references first", {refsChunk(0, 0), classChunk(fixed), dataChunk(0x0200)}, fixed, true, nullptr},
        {"a longer class chunk", {classChunk(fixed, 16), dataChunk(0x0200), refsChunk(0, 0)}, fixed, true, nullptr},
        {"an empty slot listed", {classChunk(fixed), dataChunk(0x0200), refsChunk(1, 1)}, fixed, true, nullptr},
        {"a keyed controller's class", {classChunk(keyed), dataChunk(0x0200), refsChunk(0, 0)}, keyed, false, nullptr},
        {"a slot claimed, none listed",
         {classChunk(fixed), dataChunk(0x0200), refsChunk(1, 0)},
         Class_ID(),
         false,
         L"reference slots"},
        {"no class", {dataChunk(0x0200), refsChunk(0, 0), dataChunk(0x0200)}, Class_ID(), false, L"before its class"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ISave object;
        object.BeginChunk(0x5C02);
        for (const Part& part : c.parts) part(object);
        object.EndChunk();
        const std::vector<unsigned char> chunk = object.Bytes();
        FileBuilder f;
        // Raw writes a header of its own, so the 6-byte header of the chunk built above is
        // skipped. The chunk becomes object 1, the node's controller, and the sample after it
        // becomes object 2.
        f.Node({1, 2}).Raw(0x5C02, chunk.data() + 6, chunk.size() - 6).Sample();
        const std::vector<unsigned char> bytes = f.Done();
        Scene scene;
        ILoad iload(bytes);
        WStr message;
        const IOResult res = SceneFile::Load(iload, scene, &message);
        if (c.loadsAs == Class_ID()) {
            EXPECT_EQ(res, IO_ERROR);
            EXPECT_NE(message.str().find(c.words), std::wstring::npos) << message.data();
            EXPECT_EQ(scene.NodeCount(), 0);
            continue;
        }
        ASSERT_EQ(res, IO_OK) << message.data();
        ASSERT_EQ(scene.NodeCount(), 1);
        Control* control = scene.GetNode(0)->GetTMController();
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->ClassID(), c.loadsAs);
        // A keyed controller is not the type that ValueOf casts to. For the others the comparison
        // must come out as the row says, so a value under an unknown id must also be seen to be
        // ignored, not just to do no harm.
        if (c.loadsAs != keyed) {
            EXPECT_EQ(ValueOf(scene.GetNode(0)) == m, c.valueKept);
        }
    }
}

// A file that does not load says which file it is and first, in a user's
// words, what is wrong with it, then the reader's own account; a stream
// that is no file says the same of "the data".
TEST_F(SceneFileTest, LoadFailuresNameTheFileAndSayFirstWhatIsWrong) {
    Scene source;
    source.CreateNode(new SampleObject(3), L"Whole");
    const std::vector<unsigned char> whole = samples::SaveSceneBytes(source);
    const std::size_t half = whole.size() / 2;
    const std::string text = "hello, this is a letter and no scene\n";
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        std::wstring lead;      // what the message begins with, after the file
        const wchar_t* detail;  // a part of the account that follows
    };
    std::vector<Case> cases;
    // Read as a chunk header, the text starts with the bytes 0x68 and 0x65, "he", which low byte
    // first make the id 0x6568. The next four, "llo,", are taken as a length far beyond the 37
    // bytes of the text.
    cases.push_back({"not a scene file", std::vector<unsigned char>(text.begin(), text.end()), L"is not a scene file (",
                     L"chunk 0x6568 claims"});
    cases.push_back({"newer version", FileBuilder(7).Node({-1, -1}).Done(),
                     L"is a scene file of a newer version (7) than this host reads", L"this host reads version 1"});
    // The position reported for a cut file is where its data ends, so the expected byte is the
    // length that was kept.
    cases.push_back({"truncated",
                     std::vector<unsigned char>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(half)),
                     L"is damaged at byte " + std::to_wstring(half) + L" (", L"before its scene does"});
    {
        FileBuilder f;
        // Byte 16 is where the faulty object's chunk begins, after the 6-byte scene header and the
        // 10-byte version chunk. It is not the place of the bad index inside that chunk.
        cases.push_back({"damaged", f.Node({-1, 7}).Done(), L"is damaged at byte 16 (", L"not in the file"});
    }
    {
        FileBuilder f;
        cases.push_back({"unknown class", f.Node({-1, 1}).Object(SHAPE_CLASS_ID, Class_ID(0x0F00D001, 7), {}).Done(),
                         L"holds an object of a class that no plug-in registered: class (0x0F00D001, 0x00000007) of "
                         L"super class Shape (0x40). ",
                         L"register its class descriptor (ClassDirectory::Get().Register) before loading (object 1"});
    }
    {
        // Known by its class ID, but the file names another super class.
        FileBuilder f;
        cases.push_back({"class under another super class",
                         f.Node({-1, 1}).Object(SHAPE_CLASS_ID, SampleObject::kClassID, {}).Done(),
                         L"holds an object of a class that no plug-in registered: class \"sample\" (0x7E570001, "
                         L"0x00000001) of super class Shape (0x40), whose descriptor is registered for super class "
                         L"Geometric Object (0x10) only. ",
                         L"ClassDirectory::Get().Register"});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = TempPath(std::string(c.what) + ".scene");
        WStr message;
        ASSERT_TRUE(FileSystem::Replace(path.c_str(), c.bytes.data(), c.bytes.size(), &message)) << message.ToUtf8();
        Scene scene;
        ASSERT_EQ(SceneFile::LoadFile(path.c_str(), scene, &message), IO_ERROR);
        std::remove(path.c_str());
        const std::wstring named = L"\"" + WStr::FromUtf8(path.c_str()).str() + L"\" " + c.lead;
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // that the message begins with this text.
        EXPECT_EQ(message.str().rfind(named, 0), 0u) << message.ToUtf8();
        EXPECT_NE(message.str().find(c.detail), std::wstring::npos) << message.ToUtf8();

        ILoad iload(c.bytes);
        ASSERT_EQ(SceneFile::Load(iload, scene, &message), IO_ERROR);
        EXPECT_EQ(message.str().rfind(L"the data " + c.lead, 0), 0u) << message.ToUtf8();
    }
}

TEST_F(SceneFileTest, AnObjectWithoutAClassDescriptorCannotBeSaved) {
    class Unknown : public GeomObject {
    public:
        // This ID is never registered, and that is the whole fault: the object can live in a
        // scene, but a file naming it could not be loaded again.
        Class_ID ClassID() override { return Class_ID(0xBAD, 0xBAD); }
        void GetClassName(WStr& s) const override { s = L"Unknown Part"; }
    };
    Scene scene;
    scene.CreateNode(new Unknown(), L"U");
    ISave isave;
    EXPECT_EQ(SceneFile::Save(scene, isave), IO_ERROR);
    const std::wstring message = isave.ErrorMessage().str();
    // Named by its class ID and super class, with what makes the save work.
    EXPECT_EQ(message.rfind(L"an object of class ID (0x00000BAD, 0x00000BAD), super class Geometric Object (0x10), "
                            L"cannot be saved: no plug-in registered a class descriptor",
                            0),
              0u)
        << message;
    EXPECT_NE(message.find(L"ClassDirectory::Get().Register"), std::wstring::npos) << message;
    // Saved to a file, the message names the file first.
    const std::string path = TempPath("unknown.scene");
    WStr saved;
    EXPECT_EQ(SceneFile::SaveFile(scene, path.c_str(), &saved), IO_ERROR);
    EXPECT_EQ(saved.str().rfind(L"\"" + WStr::FromUtf8(path.c_str()).str() + L"\" was not saved: " + message, 0), 0u)
        << saved.ToUtf8();
}

TEST_F(SceneFileTest, AFullVolumeFailsTheSave) {
    Scene scene;
    scene.CreateNode(new SampleObject(1), L"A");
    const std::size_t full = samples::SaveSceneBytes(scene).size();
    // The limits cover a volume with no room at all, one that fills up early and one that is a
    // single byte short. The last catches a save that overlooks a failure in its final write.
    for (std::size_t limit : {std::size_t(0), std::size_t(20), full - 1}) {
        ISave isave;
        isave.SetLimit(limit);
        EXPECT_EQ(SceneFile::Save(scene, isave), IO_ERROR) << limit;
    }
    const std::string path = "/nonexistent-dir/x.scene";
    WStr message;
    EXPECT_EQ(SceneFile::SaveFile(scene, path.c_str(), &message), IO_ERROR);
    EXPECT_EQ(SceneFile::LoadFile(path.c_str(), scene, &message), IO_ERROR);
    EXPECT_EQ(scene.NodeCount(), 1);
}

// The host's geometry objects and pipelines keep their own data: a mesh with
// its mapping, a spline shape with its knots, and a derived object whose
// extrude modifier turns a shape into a mesh.
TEST_F(SceneFileTest, GeometryAndPipelinesRoundTrip) {
    Scene scene;
    TriObject* box = CreateBoxObject(1, 2, 3);
    box->GetMesh().setFaceMtlIndex(0, 5);
    box->ApplyUVWMap(MAP_PLANAR, 1, 1, 1, 0, 0, 0, 0, Matrix3());
    scene.CreateNode(box, L"Box");
    SplineShape* rect = CreateRectangleShape(2, 3);
    rect->GetShape().GetSpline(0)->SetMatID(1, 9);
    rect->SetGenUVs(true);
    scene.CreateNode(rect, L"Rect");
    auto* derived = new DerivedObject(CreateCircleShape(1));
    derived->AddModifier(new ExtrudeModifier(2.5f, true, false));
    scene.CreateNode(derived, L"Tube");
    // Mesh and spline are copied before the save, so the loaded ones are compared with what the
    // objects held at that point.
    const Mesh boxMesh = box->GetMesh();
    const Spline3D rectSpline = *rect->GetShape().GetSpline(0);
    // Evaluating the loaded pipeline must give as many faces as this one, which tests that the
    // modifier and the shape below it work together and not only that their settings were stored.
    const int tubeFaces = static_cast<TriObject*>(derived->Eval(0).obj)->GetMesh().getNumFaces();

    Scene loaded;
    const std::vector<unsigned char> bytes = samples::SaveSceneBytes(scene);
    ASSERT_FALSE(bytes.empty());
    ILoad iload(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(iload, loaded, &message), IO_OK) << message.data();
    auto* lbox = dynamic_cast<TriObject*>(Named(loaded, L"Box")->GetObjectRef());
    ASSERT_NE(lbox, nullptr);
    EXPECT_TRUE(lbox->GetMesh() == boxMesh);
    EXPECT_TRUE(lbox->GetMesh().mapSupport());
    auto* lrect = dynamic_cast<SplineShape*>(Named(loaded, L"Rect")->GetObjectRef());
    ASSERT_NE(lrect, nullptr);
    ASSERT_EQ(lrect->GetShape().SplineCount(), 1);
    EXPECT_TRUE(*lrect->GetShape().GetSpline(0) == rectSpline);
    EXPECT_EQ(lrect->GetShape().steps, rect->GetShape().steps);
    EXPECT_TRUE(lrect->GetGenUVs());
    auto* lderived = dynamic_cast<DerivedObject*>(Named(loaded, L"Tube")->GetObjectRef());
    ASSERT_NE(lderived, nullptr);
    ASSERT_EQ(lderived->NumModifiers(), 1);
    auto* extrude = dynamic_cast<ExtrudeModifier*>(lderived->GetModifier(0));
    ASSERT_NE(extrude, nullptr);
    EXPECT_EQ(extrude->GetAmount(), 2.5f);
    // The two caps were set differently, so flags that changed places in the file would show up
    // here.
    EXPECT_TRUE(extrude->CapStart());
    EXPECT_FALSE(extrude->CapEnd());
    auto* tube = dynamic_cast<TriObject*>(lderived->Eval(0).obj);
    ASSERT_NE(tube, nullptr);
    EXPECT_EQ(tube->GetMesh().getNumFaces(), tubeFaces);
}

namespace {
// Every object of the scene's nodes' pipelines whose class is an extrude.
std::vector<Modifier*> Extrudes(Scene& scene) {
    std::vector<Modifier*> found;
    for (int i = 0; i < scene.NodeCount(); ++i) {
        // A stack of objects still to visit stands in for recursion. There is no record of those
        // already seen, so the walk ends only because references form no loops, which the load
        // refuses. An extrude reached by two paths is listed twice; that does not matter to a
        // caller that looks at each one's class ID.
        std::vector<Object*> pending{scene.GetNode(i)->GetObjectRef()};
        while (!pending.empty()) {
            Object* object = pending.back();
            pending.pop_back();
            if (auto* derived = dynamic_cast<DerivedObject*>(object)) {
                for (int m = 0; m < derived->NumModifiers(); ++m)
                    if (dynamic_cast<ExtrudeModifier*>(derived->GetModifier(m)))
                        found.push_back(derived->GetModifier(m));
                pending.push_back(derived->GetObjRef());
            }
            // The null test covers a node without an object, whose null pointer was put on the
            // stack as the first entry.
            for (int r = 0; object && r < object->NumRefs(); ++r)
                if (auto* child = dynamic_cast<Object*>(object->GetReference(r))) pending.push_back(child);
        }
    }
    return found;
}

// Looks for the 12 bytes of a class chunk's content anywhere in the file without following the
// chunks. The super class has to be part of the pattern: the extrude's old class ID is also the
// default controller's, and only the first word tells the two apart.
bool Holds(const std::vector<unsigned char>& bytes, SClass_ID super, const Class_ID& id) {
    std::uint32_t words[3] = {static_cast<std::uint32_t>(super), static_cast<std::uint32_t>(id.PartA()),
                              static_cast<std::uint32_t>(id.PartB())};
    const auto* p = reinterpret_cast<const unsigned char*>(words);
    return std::search(bytes.begin(), bytes.end(), p, p + sizeof words) != bytes.end();
}
}  // namespace

// The extrude once shared its class ID with the default controller; a file
// of that time (kept in tests/data) still loads its extrude, and a new save
// writes its own ID.
TEST_F(SceneFileTest, ExtrudeUnderItsOldClassIdStillLoads) {
    const std::string seed = std::string(TC_SOURCE_DIR) + "/tests/data/extrude-old-class-id.scene";
    std::FILE* f = std::fopen(seed.c_str(), "rb");
    ASSERT_NE(f, nullptr) << seed;
    std::vector<unsigned char> old;
    // The character is kept in an int because fgetc returns EOF outside the range of a byte. In a
    // char, a data byte of 0xFF could be taken for the end of the file.
    for (int c; (c = std::fgetc(f)) != EOF;) old.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    // Without this check the test could pass on a stored file that had been saved again under the
    // new ID, and would then no longer cover the old one.
    ASSERT_TRUE(Holds(old, OSM_CLASS_ID, extrudeModifierOldClassID)) << "the stored file must keep the old ID";

    Scene loaded;
    WStr message;
    ASSERT_EQ(SceneFile::LoadFile(seed.c_str(), loaded, &message), IO_OK) << message.data();
    const std::vector<Modifier*> extrudes = Extrudes(loaded);
    ASSERT_FALSE(extrudes.empty());
    for (Modifier* extrude : extrudes) EXPECT_EQ(extrude->ClassID(), extrudeModifierClassID);

    const std::string path = TempPath("scene_extrude_id.scene");
    ASSERT_EQ(SceneFile::SaveFile(loaded, path.c_str(), &message), IO_OK) << message.data();
    f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<unsigned char> saved;
    for (int c; (c = std::fgetc(f)) != EOF;) saved.push_back(static_cast<unsigned char>(c));
    std::fclose(f);
    std::remove(path.c_str());
    EXPECT_TRUE(Holds(saved, OSM_CLASS_ID, extrudeModifierClassID));
    EXPECT_FALSE(Holds(saved, OSM_CLASS_ID, extrudeModifierOldClassID));
    // The controllers keep theirs.
    EXPECT_EQ(Holds(saved, CTRL_MATRIX3_CLASS_ID, defaultMatrix3ControlClassID),
              Holds(old, CTRL_MATRIX3_CLASS_ID, defaultMatrix3ControlClassID));
}

// References, and node hierarchies, nested past the host's bound fail the
// load with a message (the host's walks along them recurse); up to it they
// load. A chain of objects deeper than the nesting bound (made by a host
// that keeps none) fails too, where its links are made.
TEST_F(SceneFileTest, NestingPastTheBoundFailsTheLoad) {
    struct Case {
        const char* what;
        int depth;
        bool nodes;              // a hierarchy of nodes rather than a chain of references
        const wchar_t* failure;  // in the message; null: loads
    };
    // The two bounds are 64 levels for references between objects and 256 for what the file nests.
    // A chain of 200 passes the second and fails the first, while one of 300 already fails the
    // second. Nodes under nodes answer only to the 256, so 200 of them load.
    for (const Case& c : {Case{"a chain of 200 references", 200, false, L"nested more than 64 levels"},
                          Case{"a chain of 300 references", 300, false, L"256"},
                          Case{"200 nodes, each the parent of the next", 200, true, nullptr},
                          Case{"300 nodes, each the parent of the next", 300, true, L"256"}}) {
        std::vector<unsigned char> bytes;
        {
            Scene scene;
            if (c.nodes) {
                INode* parent = scene.CreateNode(new SampleObject(0), L"N");
                for (int i = 1; i < c.depth; ++i) {
                    INode* child = scene.CreateNode(new SampleObject(i), L"N");
                    parent->AttachChild(child);
                    parent = child;
                }
            } else {
                // Lifts the nesting bound while it is in scope, since a chain this long could not
                // be linked otherwise. It ends with this branch, so the bound holds again when the
                // file is loaded.
                const NestingUnchecked unchecked;
                auto* top = new SampleObject(0);
                SampleObject* at = top;
                // For a depth of 200 the loop adds 198 objects to the top one, and the node above
                // them makes 200 levels.
                for (int i = 1; i < c.depth - 1; ++i) {  // the node is one more level
                    auto* next = new SampleObject(i);
                    at->Refer(next);
                    at = next;
                }
                scene.CreateNode(top, L"Chain");
            }
            bytes = samples::SaveSceneBytes(scene);
        }
        ASSERT_FALSE(bytes.empty()) << c.what;
        Scene loaded;
        ILoad iload(bytes);
        WStr message;
        EXPECT_EQ(SceneFile::Load(iload, loaded, &message) == IO_OK, !c.failure) << c.what << ": " << message.data();
        if (c.failure) {
            EXPECT_NE(message.str().find(c.failure), std::wstring::npos) << message.data();
        }
    }
}
