// A leaf around an object with sub-object levels shows the "Message" page
// instead of the object's own parameters.
#include "host/app/IObjParam.h"
#include "host/objects/Object.h"
#include "host/windows/WinApi.h"
#include "leaf/SimpleLeaf.h"

#include <gtest/gtest.h>

namespace {

// An object with one sub-object level that notes when its parameters open.
class Levelled : public GeomObject {
public:
    int NumSubObjTypes() override { return 1; }
    void BeginEditParams(IObjParam*, ULONG, Animatable*) override { ++begun; }
    void EndEditParams(IObjParam*, ULONG, Animatable*) override { ++ended; }
    int begun = 0, ended = 0;
};

class LeafMessageRollupTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (SimpleLeaf::leafMessageRollup) ip->DeleteRollupPage(SimpleLeaf::leafMessageRollup);
        SimpleLeaf::leafMessageRollup = nullptr;
    }
    std::vector<std::wstring> Titles() {
        std::vector<std::wstring> titles;
        for (const auto& page : ip->GetCommandPanel().Pages()) titles.push_back(page.title);
        return titles;
    }
    IObjParam* ip = GetEditingInterface();
};

// The page shows its text, is kept by a close without bit 0 and re-used by
// the next leaf, and goes with bit 0; the object's own parameters never open.
TEST_F(LeafMessageRollupTest, MessagePageInsteadOfTheParameters) {
    auto* object = new Levelled();
    SimpleLeaf leaf(object, false);
    leaf.BeginEditParams(ip, 0, nullptr);
    EXPECT_EQ(Titles(), std::vector<std::wstring>{L"Message"});
    HWND page = SimpleLeaf::leafMessageRollup;
    ASSERT_TRUE(IsWindow(page));
    // The only control, a static text with the template's id -1, which a
    // template holds as 0xFFFF.
    ASSERT_EQ(ChildWindows(page).size(), 1u);
    HWND text = ChildWindows(page).front();
    EXPECT_EQ(GetDlgCtrlID(text), 0xFFFF);
    wchar_t shown[256] = {};
    GetWindowText(text, shown, 256);
    EXPECT_EQ(
        std::wstring(shown),
        L"The parameters of objects \nwith sub-object modes can \nnot be edited when they are \npart of a MorvaBlock.");
    EXPECT_TRUE(GetWindowLongPtr(text, GWL_STYLE) & SS_CENTER);
    leaf.EndEditParams(ip, 0, nullptr);
    EXPECT_EQ(SimpleLeaf::leafMessageRollup, page);

    auto* other = new Levelled();
    SimpleLeaf second(other, false);
    second.BeginEditParams(ip, 0, nullptr);
    EXPECT_EQ(Titles().size(), 1u);
    EXPECT_EQ(SimpleLeaf::leafMessageRollup, page);
    second.EndEditParams(ip, 1, nullptr);
    EXPECT_TRUE(Titles().empty());
    EXPECT_EQ(SimpleLeaf::leafMessageRollup, nullptr);
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(object->begun + object->ended + other->begun + other->ended, 0);
}

// While the object is being created no page is added.
TEST_F(LeafMessageRollupTest, CreateModeAddsNoPage) {
    SimpleLeaf leaf(new Levelled(), false);
    leaf.BeginEditParams(ip, 1, nullptr);
    EXPECT_TRUE(Titles().empty());
    EXPECT_FALSE(ip->IsEndResultShown());
    leaf.EndEditParams(ip, 1, nullptr);
    EXPECT_TRUE(ip->IsEndResultShown());
}

}  // namespace
