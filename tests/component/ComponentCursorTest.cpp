// The library's own walk yields what the forward iterator yields, whether it
// reads a composite's storage directly or walks its iterator: the same
// components in the same order with the same flags, components appended
// during the walk, seeking forward, and a lock that empties the walk.
#include "component/ComponentCursor.h"
#include "support/CompositeFixtures.h"

#include <gtest/gtest.h>

#include <cctype>

#include <string>
#include <vector>

using tavlo::ComponentCursor;

namespace {

// A composite whose storage view is shown to the test.
class RecordsComposite : public ExposedComposite {
public:
    using SimpleComposite::Records;
};

struct Seen {
    int index;
    Object* object;
    Control* control;
    bool hidden, selected;
    bool operator==(const Seen& o) const {
        return index == o.index && object == o.object && control == o.control && hidden == o.hidden &&
               selected == o.selected;
    }
};

class ComponentCursorTest : public CompositeTest {
protected:
    void TearDown() override {
        composite->DeleteThis();
        CompositeTest::TearDown();
    }
    // V valid, O no object, C no controller; lower case: hidden and selected.
    void Build(const std::string& layout) {
        for (char kind : layout) {
            const char k = static_cast<char>(std::toupper(kind));
            Object* object = k == 'V' || k == 'C' ? new TestObject() : nullptr;
            Control* control = k == 'V' || k == 'O' ? new FixedMatrix3Control() : nullptr;
            const int i = AddComponent(*composite, object, control);
            composite->hiddenBits.Set(i, kind != k);
            composite->selBits.Set(i, kind != k);
        }
    }
    // A walk, by the records or by the iterator; at (index) appends a valid
    // component once, and seekTo jumps forward from the first component.
    std::vector<Seen> Walk(bool direct, int appendAt = -1, int seekTo = -1, bool visibleOnly = false) {
        std::vector<Seen> seen;
        bool appended = false;
        ComponentCursor walk(*composite, direct ? composite->Records() : nullptr, visibleOnly);
        if (seekTo >= 0) walk.SeekForward(seekTo);
        for (; !walk.Done(); walk.Next()) {
            seen.push_back(Seen{walk.Index(), walk.GetObject(), walk.GetControl(), walk.Hidden(), walk.Selected()});
            if (walk.Index() == appendAt && !appended) {
                appended = true;
                AddComponent(*composite, new TestObject(), new FixedMatrix3Control());
            }
        }
        return seen;
    }

    RecordsComposite* composite = new RecordsComposite();
};

TEST_F(ComponentCursorTest, ReadingTheStorageYieldsWhatTheIteratorYields) {
    const char* layouts[] = {"", "V", "v", "O", "VCV", "OvCcV", "vvvv", "COOV", "vVvOv"};
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        composite->DeleteThis();
        composite = new RecordsComposite();
        Build(layout);
        EXPECT_EQ(Walk(true), Walk(false));
        // Visible only: the same walk without the hidden components.
        std::vector<Seen> visible;
        for (const Seen& s : Walk(false))
            if (!s.hidden) visible.push_back(s);
        EXPECT_EQ(Walk(true, -1, -1, true), visible);
        EXPECT_EQ(Walk(false, -1, -1, true), visible);
        for (int seek : {0, 1, 3, 9}) {
            SCOPED_TRACE(seek);
            EXPECT_EQ(Walk(true, -1, seek), Walk(false, -1, seek));
            EXPECT_EQ(Walk(true, -1, seek, true), Walk(false, -1, seek, true));
        }
    }
}

TEST_F(ComponentCursorTest, AComponentAppendedDuringTheWalkIsReached) {
    Build("VOV");
    const std::vector<Seen> direct = Walk(true, 2);
    ASSERT_EQ(direct.size(), 3u);
    EXPECT_EQ(direct.back().index, 3);
    composite->DeleteThis();
    composite = new RecordsComposite();
    Build("VOV");
    EXPECT_EQ(Walk(false, 2).size(), 3u);
}

TEST_F(ComponentCursorTest, ALockedCompositeIsWalkedAsEmpty) {
    Build("VV");
    for (bool direct : {true, false}) {
        SCOPED_TRACE(direct);
        ComponentCursor walk(*composite, direct ? composite->Records() : nullptr);
        ASSERT_FALSE(walk.Done());
        composite->LockComponent();
        EXPECT_TRUE(walk.Done());
        composite->UnlockComponent();
        composite->LockComponent();
        EXPECT_TRUE(Walk(direct).empty());
        composite->UnlockComponent();
    }
}

}  // namespace
