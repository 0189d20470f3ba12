// What a load puts into a composite's slots: the load stores each slot as it
// comes and leaves the checking to the end of the load, so a hostile file's
// slots (the composite's own node, the composite itself, a target of the
// other row's kind, an index outside the file) and targets stored by a
// plug-in while the load is still open (past the file's count, or before a
// second load of the same composite) must all end as a clean failure or a
// hole, with nothing lost or left behind.
#include "host/foundation/HeapOperators.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/Hold.h"
#include "host/refs/Notify.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "support/SampleFileTest.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

using samples::SampleComposite;
using samples::SampleObject;

namespace {

class CompositeLoadSlotsTest : public samples::SampleFileTest {};

// The index of the object of class id among the file's objects, or -1.
int ObjectIndexOf(const std::vector<unsigned char>& bytes, const Class_ID& id) {
    ILoad l(bytes);
    if (l.OpenChunk() != IO_OK) return -1;
    int index = -1;
    int found = -1;
    while (l.OpenChunk() == IO_OK) {
        if (l.CurChunkID() == 0x5C02) {
            ++index;
            while (l.OpenChunk() == IO_OK) {
                if (l.CurChunkID() == 0x5C10) {
                    std::uint32_t cls[3] = {0, 0, 0};
                    unsigned long read = 0;
                    l.Read(cls, sizeof cls, &read);
                    if (Class_ID(cls[1], cls[2]) == id && found < 0) found = index;
                }
                l.CloseChunk();
            }
        }
        l.CloseChunk();
    }
    return found;
}

std::int32_t GetSlot(std::vector<unsigned char>::iterator list, int s) {
    std::int32_t v = 0;
    std::memcpy(&v, &*(list + 4 * s), 4);
    return v;
}
void PutSlot(std::vector<unsigned char>::iterator list, int s, std::int32_t v) { std::memcpy(&*(list + 4 * s), &v, 4); }

// Two components, each its own object and controller; the scene saved.
std::vector<unsigned char> TwoComponentScene() {
    Scene scene;
    auto* c = new SampleComposite();
    samples::AppendComponent(*c, new SampleObject(1), 0, L"First");
    samples::AppendComponent(*c, new SampleObject(2), 1, L"Second");
    scene.CreateNode(c, L"Block");
    return samples::SaveSceneBytes(scene);
}

TEST_F(CompositeLoadSlotsTest, HostileSlotsFailTheLoadOrBecomeHoles) {
    const std::vector<unsigned char> saved = TwoComponentScene();
    const int self = ObjectIndexOf(saved, SampleComposite::kClassID);
    ASSERT_GT(self, 0);
    // The composite's reference list: 5 slots (its base's, then object and
    // controller of each column), 24 bytes.
    const std::vector<unsigned char> header = {0x12, 0x5C, 24, 0, 0, 0, 5, 0, 0, 0};
    // A slot is set to a value, or swapped with another slot (so that
    // everything stays used).
    enum Value { kNode, kSelf, kOtherObject, kOutside, kSwap };
    struct Case {
        const char* what;
        int slot;
        Value value;
        int other;   // the slot swapped with
        bool loads;  // else it fails; when it loads, both slots are holes
    };
    const Case cases[] = {
        {"its own node as an object", 1, kNode, 0, false},
        {"its own node as a controller", 2, kNode, 0, false},
        {"itself as an object", 3, kSelf, 0, false},
        {"itself as a controller", 4, kSelf, 0, false},
        {"an object as a controller, its controller left unused", 2, kOtherObject, 0, false},
        {"an object outside the file", 1, kOutside, 0, false},
        {"a controller and an object swapped across columns", 2, kSwap, 3, true},
        {"a column's object and controller swapped", 2, kSwap, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<unsigned char> bytes = saved;
        auto at = std::search(bytes.begin(), bytes.end(), header.begin(), header.end());
        ASSERT_NE(at, bytes.end());
        const auto list = at + static_cast<long>(header.size());
        const std::int32_t value = c.value == kNode          ? 0
                                   : c.value == kSelf        ? self
                                   : c.value == kOtherObject ? GetSlot(list, 3)
                                   : c.value == kSwap        ? GetSlot(list, c.other)
                                                             : 1 << 20;
        if (c.value == kSwap) PutSlot(list, c.other, GetSlot(list, c.slot));
        PutSlot(list, c.slot, value);

        Scene opened;
        opened.CreateNode(new SampleComposite(), L"Before");
        const long blocks = TavloHeap::LiveBlocks();
        {
            ILoad iload(bytes);
            WStr message;
            const IOResult res = SceneFile::Load(iload, opened, &message);
            if (!c.loads) {
                EXPECT_EQ(res, IO_ERROR);
                EXPECT_FALSE(message.isNull());
                EXPECT_NE(opened.FindNode(L"Before"), nullptr);
                EXPECT_EQ(opened.FindNode(L"Block"), nullptr);
                EXPECT_EQ(TavloHeap::LiveBlocks(), blocks);
                continue;
            }
            ASSERT_EQ(res, IO_OK) << message.data();
        }
        INode* node = opened.FindNode(L"Block");
        ASSERT_NE(node, nullptr);
        auto* lc = static_cast<SampleComposite*>(node->GetObjectRef());
        ASSERT_EQ(lc->NumRefCols(), 2);
        for (int s = 1; s <= 4; ++s) {
            ReferenceTarget* held = lc->GetReference(s);
            if (s == c.slot || s == c.other) {
                EXPECT_EQ(held, nullptr) << "slot " << s;
            } else if (s % 2 == 1) {
                EXPECT_NE(dynamic_cast<Object*>(held), nullptr) << "slot " << s;
            } else {
                EXPECT_NE(dynamic_cast<Control*>(held), nullptr) << "slot " << s;
            }
        }
        // What loaded saves to a file that loads and saves to the same bytes.
        const std::vector<unsigned char> again = samples::SaveSceneBytes(opened);
        Scene reloaded;
        ILoad reload(again);
        ASSERT_EQ(SceneFile::Load(reload, reloaded), IO_OK);
        EXPECT_EQ(samples::SaveSceneBytes(reloaded), again);
    }
}

// Written as a composite's chunks: only the column count.
std::vector<unsigned char> CountOnly(std::int32_t count) {
    ISave s;
    unsigned long n = 0;
    s.BeginChunk(1);
    s.BeginChunk(1000);
    s.Write(&count, sizeof count, &n);
    s.EndChunk();
    s.EndChunk();
    return s.Bytes();
}

// A plug-in filling the composite while its load is open: a slot past the
// file's count grows the rows and the flags, and a target of the wrong kind
// stored there is a hole once the load ends. (Within the count, see
// TheEndOfLoadFixUpBelongsToItsLoad.)
TEST_F(CompositeLoadSlotsTest, SlotsStoredWhileTheLoadIsOpenAreCheckedAtItsEnd) {
    const std::vector<unsigned char> one = CountOnly(1);
    SampleComposite c;
    auto* object = new SampleObject(1);
    auto* control = new FixedMatrix3Control();
    {
        ILoad iload(one);
        ASSERT_EQ(iload.OpenChunk(), IO_OK);
        ASSERT_EQ(c.Load(&iload), IO_OK);
        ASSERT_EQ(c.ReplaceReference(1, object), REF_SUCCEED);  // column 0, within the count
        ASSERT_EQ(c.ReplaceReference(2, control), REF_SUCCEED);
        ASSERT_EQ(c.ReplaceReference(6, object), REF_SUCCEED);  // column 2, past it, an object as a controller
        ASSERT_EQ(c.ReplaceReference(5, object), REF_SUCCEED);
        EXPECT_EQ(c.NumRefCols(), 3);
        ASSERT_EQ(iload.RunPostLoadCallbacks(), IO_OK);
    }
    EXPECT_EQ(c.GetReference(0, 0), object);
    EXPECT_EQ(c.GetReference(1, 0), control);
    EXPECT_EQ(c.GetReference(0, 1), nullptr);
    EXPECT_EQ(c.GetReference(1, 1), nullptr);
    EXPECT_EQ(c.GetReference(0, 2), object);
    EXPECT_EQ(c.GetReference(1, 2), nullptr);
    EXPECT_EQ(c.Names().Count(), 3);
    EXPECT_GE(c.Hidden().GetSize(), 3);
    EXPECT_GE(c.Selected().GetSize(), 3);
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
}

// A load whose end never ran leaves what a plug-in stored meanwhile; a later
// load of the same composite that keeps the rows (it has no count) checks
// them at its own end.
TEST_F(CompositeLoadSlotsTest, ALaterLoadChecksWhatTheRowsHeldBeforeIt) {
    const std::vector<unsigned char> one = CountOnly(1);
    SampleComposite c;
    {
        ILoad iload(one);
        ASSERT_EQ(iload.OpenChunk(), IO_OK);
        ASSERT_EQ(c.Load(&iload), IO_OK);
        ASSERT_EQ(c.ReplaceReference(1, new FixedMatrix3Control()), REF_SUCCEED);  // the wrong kind
    }                                                                              // given up: no end of the load
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
    ASSERT_NE(c.GetReference(0, 0), nullptr);

    ISave s;
    s.BeginChunk(1);
    s.EndChunk();
    const std::vector<unsigned char> empty = s.Bytes();
    ILoad iload(empty);
    ASSERT_EQ(iload.OpenChunk(), IO_OK);
    ASSERT_EQ(c.Load(&iload), IO_OK);
    ASSERT_EQ(iload.RunPostLoadCallbacks(), IO_OK);
    EXPECT_EQ(c.NumRefCols(), 1);
    EXPECT_EQ(c.GetReference(0, 0), nullptr);
    BroadcastNotification(NOTIFY_FILE_POST_OPEN);
}

}  // namespace
