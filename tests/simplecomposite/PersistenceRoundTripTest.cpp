// Composites built with Add, Remove and HideOp go through a real scene file
// and come back column for column: holes, names (null ones included), hidden
// flags, classification, material ID, controllers (animated ones included),
// leaves and nested composites, with what they share still shared.
#include "component/ComponentIterator.h"
#include "host/foundation/ILoad.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "leaf/SimpleLeaf.h"
#include "support/SceneSamples.h"

#include "support/TempPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

using samples::SampleComposite;
using samples::SampleObject;

namespace {

// Saves scenes containing composites, loads them into a fresh scene and compares the result with
// what was saved. Columns turns a composite into plain values, so that original and copy can be
// held against each other. The first two tests go through a file by RoundTrip. The last one works
// on bytes in memory, spoils the composite before saving or the bytes after it, and expects
// whatever still loads to be consistent and to save to stable bytes. The sample classes are
// registered before each test, ahead of any load.
class PersistenceRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The loader has to create objects of these classes from the file, so they must be known
        // before RoundTrip runs.
        samples::RegisterSampleClasses();
        theHold.Reset();
    }
    void TearDown() override { theHold.Reset(); }

    // Saves scene to a file and loads it into loaded_.
    void RoundTrip(Scene& scene) {
        // A failed ASSERT leaves only this function and not the calling test, which is why the
        // tests check the loaded composite for null before they use it.
        const std::string path = TempPath("roundtrip.scene");
        WStr message;
        ASSERT_EQ(SceneFile::SaveFile(scene, path.c_str(), &message), IO_OK) << message.data();
        ASSERT_EQ(SceneFile::LoadFile(path.c_str(), loaded_, &message), IO_OK) << message.data();
        std::remove(path.c_str());
    }

    // Lives as long as the fixture, so pointers fetched from the loaded scene stay good until the
    // test ends.
    Scene loaded_;
};

// What a column holds, as far as a file keeps it.
struct ColumnState {
    bool hasObject = false;
    // Stays -1 for a hole and for an object of another class, such as a leaf.
    int size = -1;            // a SampleObject's size
    std::wstring objectKind;  // the object's class name
    bool hasControl = false;
    // Two times are kept because a controller that lost its animation could still agree at time 0.
    Matrix3 at0, at10;  // the controller's value at times 0 and 10
    // Kept apart from name, since a null name and an empty one both leave that string empty.
    bool named = false;
    std::wstring name;
    bool hidden = false;
    bool operator==(const ColumnState& o) const {
        return hasObject == o.hasObject && size == o.size && objectKind == o.objectKind && hasControl == o.hasControl &&
               at0.Equals(o.at0) && at10.Equals(o.at10) && named == o.named && name == o.name && hidden == o.hidden;
    }
};

// Takes holes as columns too, so a copy that closed up a hole would differ in its length and in
// the position of what follows.
std::vector<ColumnState> Columns(SampleComposite& c) {
    std::vector<ColumnState> columns;
    for (int i = 0; i < c.NumRefCols(); ++i) {
        ColumnState s;
        if (auto* object = static_cast<Object*>(c.GetReference(0, i))) {
            s.hasObject = true;
            if (auto* sample = dynamic_cast<SampleObject*>(object)) s.size = sample->Size();
            WStr kind;
            object->GetClassName(kind);
            s.objectKind = kind.str();
        }
        if (auto* control = static_cast<Control*>(c.GetReference(1, i))) {
            s.hasControl = true;
            Interval valid = FOREVER;
            // CTRL_ABSOLUTE has the controller write its value instead of applying it to the
            // matrix passed in. The validity is required by the call and not used here.
            control->GetValue(0, &s.at0, valid, CTRL_ABSOLUTE);
            control->GetValue(10, &s.at10, valid, CTRL_ABSOLUTE);
        }
        const wchar_t* name = c.ComponentName(i);
        s.named = name != nullptr;
        if (name) s.name = name;
        s.hidden = c.IsSubObjHidden(i);
        columns.push_back(s);
    }
    return columns;
}

// Adds at time 0, placed x along the x axis. Without ctrl that offset becomes the component's
// transform: the nested composite added with x = 3 is later found at (3, 0, 0).
bool Add(SimpleComposite& c, Object* object, const wchar_t* name, float x, Control* ctrl = nullptr) {
    Matrix3 value = TransMatrix(Point3(x, 0, 0)), parent, old;
    return c.Add(0, object, WStr(name), value, parent, old, ctrl);
}

// Answers null both when the node is missing and when its object is not a SampleComposite, so one
// check covers both.
SampleComposite* CompositeOf(Scene& scene, const wchar_t* node) {
    INode* n = scene.FindNode(node);
    return n ? dynamic_cast<SampleComposite*>(n->GetObjectRef()) : nullptr;
}

}  // namespace

TEST_F(PersistenceRoundTripTest, ACompositeBuiltWithAddComesBackColumnForColumn) {
    Scene scene;
    auto* block = new SampleComposite();
    scene.CreateNode(block, L"Block");
    ASSERT_TRUE(Add(*block, new SampleObject(1), L"Wheel", 1));
    ASSERT_TRUE(Add(*block, new SampleObject(2), L"Axle", 2));
    // Time 10, which ColumnState samples, falls between the keys at 0 and 20, so the comparison
    // covers the animation and not just a key.
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, TransMatrix(Point3(0, 0, 0)));
    keyed->SetKey(20, TransMatrix(Point3(0, 20, 0)));
    ASSERT_TRUE(Add(*block, new SampleObject(3), L"Body", 3, keyed));
    INode* extra = scene.CreateNode(new SampleObject(4), L"Seat");
    Matrix3 blockTM;
    ASSERT_TRUE(block->Add(0, extra, blockTM, true));  // by node, with a new controller
    ASSERT_TRUE(Add(*block, new SampleObject(5), L"Roof", 5));
    // Component 1 removed (a hole), component 2 hidden, component 3 unnamed,
    // component 0 selected (selection is not saved).
    ComponentIterator* it = block->MakeIterator();
    // Remove takes the component the iterator stands on. First and Next lead to component 1, which
    // is checked before anything is removed.
    it->First();
    it->Next();
    ASSERT_EQ(it->SubObjIndex(), 1);
    block->Remove(*it);
    it->DeleteThis();
    block->HideOp(2, 1);
    block->SetOpName(3, nullptr);
    block->SelectOp(0, 1);
    // Set after the edits above, because a change in the components resets the operand flags.
    block->OperandFlags() = 0x3;
    block->AssignedMtlID() = 8;
    const std::vector<ColumnState> before = Columns(*block);
    // The hole counts: removing component 1 empties its column and leaves the numbers of those
    // behind it alone.
    ASSERT_EQ(before.size(), 5u);
    EXPECT_FALSE(before[1].hasObject);

    RoundTrip(scene);
    SampleComposite* copy = CompositeOf(loaded_, L"Block");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(Columns(*copy), before);
    EXPECT_EQ(copy->Selected().NumberSet(), 0);
    EXPECT_EQ(copy->OperandFlags(), 0x3u);
    EXPECT_EQ(copy->AssignedMtlID(), 8);
    EXPECT_EQ(loaded_.NodeCount(), scene.NodeCount());
    // The next component added after loading is number 5.
    ASSERT_TRUE(Add(*copy, new SampleObject(6), L"Door", 6));
    // The hole at 1 is not filled again; the new component goes behind the last column, 5 + 1 = 6.
    EXPECT_EQ(copy->NumRefCols(), 6);
    EXPECT_EQ(copy->GetOpName(5), WStr(L"Door"));
}

// Leaves (with and without an assigned ID), a nested composite and an
// instance shared with a node, all added with Add.
TEST_F(PersistenceRoundTripTest, LeavesNestedCompositesAndInstances) {
    Scene scene;
    auto* shared = new SampleObject(7);
    scene.CreateNode(shared, L"Shared");
    // No node holds inner, so it gets into the file only because outer refers to it.
    auto* inner = new SampleComposite();
    ASSERT_TRUE(Add(*inner, new SampleObject(11), L"Inner part", 0.5f));
    auto* outer = new SampleComposite();
    scene.CreateNode(outer, L"Outer");
    auto* tagged = static_cast<SimpleLeaf*>(outer->MakeLeaf(new SampleObject(21), false));
    tagged->SetSelFaceMtlID(nullptr, 9, 0);
    ASSERT_TRUE(Add(*outer, tagged, L"Tagged", 1));
    ASSERT_TRUE(Add(*outer, outer->MakeLeaf(new SampleObject(22), false), L"Plain leaf", 2));
    ASSERT_TRUE(Add(*outer, inner, L"Inner", 3));
    ASSERT_TRUE(Add(*outer, shared, L"Instance", 4));

    RoundTrip(scene);
    SampleComposite* copy = CompositeOf(loaded_, L"Outer");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->NumRefCols(), 4);
    // A leaf that came back as another class gives null here and fails the assertion below.
    auto* leaf0 = dynamic_cast<SimpleLeaf*>(copy->GetReference(0, 0));
    auto* leaf1 = dynamic_cast<SimpleLeaf*>(copy->GetReference(0, 1));
    ASSERT_TRUE(leaf0 && leaf1);
    EXPECT_EQ(leaf0->GetMaxMtlID(nullptr), 9);
    EXPECT_EQ(static_cast<SampleObject*>(leaf0->GetLeafObject())->Size(), 21);
    std::set<unsigned short> ids;
    bool incomplete = false;
    EXPECT_EQ(leaf1->GetMtlIDSet(nullptr, 0, ids, incomplete), 0);
    EXPECT_TRUE(incomplete);  // a plain object reports no IDs
    auto* nested = dynamic_cast<SampleComposite*>(copy->GetReference(0, 2));
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->GetOpName(0), WStr(L"Inner part"));
    // Compares pointers and not contents: the component and the node must share one object, and
    // two equal copies would fail.
    EXPECT_EQ(copy->GetReference(0, 3), loaded_.FindNode(L"Shared")->GetObjectRef());
    Matrix3 tm;
    copy->GetOpTM(0, 2, tm, nullptr);
    EXPECT_TRUE(tm.Equals(TransMatrix(Point3(3, 0, 0))));
}

namespace {

// Changes the id of every chunk with id from (and a payload of size bytes)
// to to, so that a reader skips it.
void RenameChunks(std::vector<unsigned char>& bytes, USHORT from, USHORT to, std::uint32_t size) {
    // A chunk header is six bytes, low byte first: two for the id, four for the payload size. Id
    // 1000 with size 4 reads E8 03 04 00 00 00. Searching for the size as well makes a chance
    // match in other data less likely.
    const unsigned char header[] = {static_cast<unsigned char>(from),       static_cast<unsigned char>(from >> 8),
                                    static_cast<unsigned char>(size),       static_cast<unsigned char>(size >> 8),
                                    static_cast<unsigned char>(size >> 16), static_cast<unsigned char>(size >> 24)};
    for (auto at = bytes.begin();
         (at = std::search(at, bytes.end(), std::begin(header), std::end(header))) != bytes.end(); ++at) {
        // Only the id changes, E8 03 to E9 03 for 1000 to 1001. The size has to stay, as the
        // reader needs it to step over the payload.
        at[0] = static_cast<unsigned char>(to);
        at[1] = static_cast<unsigned char>(to >> 8);
    }
}

std::vector<unsigned char> Saved(Scene& scene) { return samples::SaveSceneBytes(scene); }

}  // namespace

// Files whose composite data does not agree with itself (names and flags
// for another number of columns than the file has, chunks missing). Each
// loads or fails cleanly; what loads saves to bytes that load back and save
// to the same bytes again.
TEST_F(PersistenceRoundTripTest, DamagedCompositeDataSettlesAfterOneSave) {
    // damage handles what the composite itself can hold, names and flags of the wrong number;
    // patch handles the column count, which is spoiled in the saved bytes. One case may use both.
    struct Case {
        const char* what;
        std::function<void(SampleComposite&)> damage;            // before saving
        std::function<void(std::vector<unsigned char>&)> patch;  // of the saved bytes
        int components = 3;
    };
    const auto none = [](std::vector<unsigned char>&) {};
    const Case cases[] = {
        {"more names than columns",
         [](SampleComposite& c) {
             // Gives the last surplus entry a real name, so that the extra names are not all null.
             c.Names().SetSize(7);
             c.Names().SetName(6, L"x");
         },
         none},
        {"fewer names than columns", [](SampleComposite& c) { c.Names().SetSize(1); }, none},
        {"no names", [](SampleComposite& c) { c.Names().SetSize(0); }, none},
        {"fewer hidden flags than columns", [](SampleComposite& c) { c.Hidden().SetSize(1, true); }, none},
        {"many more hidden flags",
         [](SampleComposite& c) {
             c.Hidden().SetSize(1000);
             c.Hidden().Set(999);
         },
         none},
        {"no column count", [](SampleComposite&) {},
         [](std::vector<unsigned char>& b) { RenameChunks(b, 1000, 1001, 4); }},
        {"no column count and more names", [](SampleComposite& c) { c.Names().SetSize(5); },
         [](std::vector<unsigned char>& b) { RenameChunks(b, 1000, 1001, 4); }},
        {"no column count, no columns and two names", [](SampleComposite& c) { c.Names().SetSize(2); },
         [](std::vector<unsigned char>& b) { RenameChunks(b, 1000, 1001, 4); }, 0},
        {"a column count above the references", [](SampleComposite&) {},
         [](std::vector<unsigned char>& b) {
             // Id 1000, payload size 4, value 3, low byte first. Byte 6 is the lowest byte of the
             // value, so the file then claims 9 columns while it has references for 3.
             const unsigned char count[] = {0xE8, 0x03, 4, 0, 0, 0, 3, 0, 0, 0};
             auto at = std::search(b.begin(), b.end(), std::begin(count), std::end(count));
             if (at != b.end()) at[6] = 9;
         }},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto* block = new SampleComposite();
        for (int i = 0; i < c.components; ++i) Add(*block, new SampleObject(i), L"Part", static_cast<float>(i));
        block->Hidden().Set(1);
        scene.CreateNode(block, L"Block");
        // Runs after the components are added and right before saving, so that no later Add works
        // on the spoiled names or flags.
        c.damage(*block);
        std::vector<unsigned char> bytes = Saved(scene);
        c.patch(bytes);

        Scene first;
        ILoad load(bytes);
        WStr message;
        // Refusing the data is a valid outcome, but it must come with a message; there is then no
        // composite to look at.
        if (SceneFile::Load(load, first, &message) != IO_OK) {
            EXPECT_FALSE(message.isNull()) << c.what;
            continue;
        }
        SampleComposite* loaded = CompositeOf(first, L"Block");
        ASSERT_NE(loaded, nullptr) << c.what;
        // Names must match the columns exactly, while the flags only have to reach the last
        // column, so a longer set passes.
        EXPECT_EQ(loaded->Names().Count(), loaded->NumRefCols()) << c.what;
        EXPECT_GE(loaded->Hidden().GetSize(), loaded->NumRefCols()) << c.what;
        // This save is the reference, not the damaged bytes, which may differ from it. From here
        // on loading must succeed and another save must give the same bytes.
        const std::vector<unsigned char> once = Saved(first);
        Scene second;
        ILoad reload(once);
        ASSERT_EQ(SceneFile::Load(reload, second, &message), IO_OK) << c.what << ": " << message.data();
        EXPECT_EQ(Columns(*CompositeOf(second, L"Block")), Columns(*loaded)) << c.what;
        EXPECT_EQ(Saved(second), once) << c.what;
    }
}
