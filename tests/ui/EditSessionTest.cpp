// The composites' editor: the library's entry point installs the edit
// session, a composite with no editor keeps its parameters closed, and a
// batch of list refills ends with the editor it began with.
#include "ui/PanelFixture.h"

#include "host/app/IObjParam.h"
#include "host/app/Loader.h"
#include "host/refs/Reference.h"
#include "simplecomposite/CompositeEditor.h"
#include "ui/EditSession.h"

#include <gtest/gtest.h>

#include <memory>

namespace uitest {
namespace {

using scenetest::Watcher;

// Installs editor for a scope, and the one it replaced after it.
class EditorSwap {
public:
    explicit EditorSwap(tavlo::CompositeEditor* editor) : previous_(tavlo::InstallCompositeEditor(editor)) {}
    EditorSwap(const EditorSwap&) = delete;
    EditorSwap& operator=(const EditorSwap&) = delete;
    ~EditorSwap() { tavlo::InstallCompositeEditor(previous_); }

private:
    tavlo::CompositeEditor* previous_;
};

TEST(EditSessionInstallTest, TheLoadedLibraryHasTheSessionAsItsEditor) {
    ASSERT_NE(LoaderFindModule("simplecomposite"), nullptr);
    EXPECT_NE(dynamic_cast<tavlo::EditSession*>(tavlo::InstalledCompositeEditor()), nullptr);
}

TEST(EditSessionInstallTest, ASessionThatGoesIsNoLongerInstalled) {
    const EditorSwap keep(tavlo::InstalledCompositeEditor());
    {
        tavlo::EditSession session;
        tavlo::InstallCompositeEditor(&session);
    }
    EXPECT_EQ(tavlo::InstalledCompositeEditor(), nullptr);
}

class EditSessionTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
    }
    static std::size_t PageCount() { return GetEditingInterface()->GetCommandPanel().Pages().size(); }
};

// Without an editor the parameters do not open, and every editing member
// leaves the composite, the panel and the host as they were; the
// composite's own edits still work.
TEST_F(EditSessionTest, WithoutAnEditorNothingOpens) {
    const EditorSwap none(nullptr);
    Watcher watcher(cart);
    Open(*cart);
    EXPECT_EQ(SimpleComposite::ip, nullptr);
    EXPECT_EQ(PageCount(), 0u);
    EXPECT_EQ(ListPage(), nullptr);
    EXPECT_EQ(SimpleComposite::moveMode, nullptr);
    EXPECT_TRUE(GetEditingInterface()->IsEndResultShown());

    const int refills = cart->refills;
    {
        const SimpleComposite::ListRefillBatch batch;
        cart->RefillList();  // no list to wait for: asked of the composite at once
    }
    EXPECT_EQ(cart->refills, refills + 1);
    cart->EnableInsertPtAdjustMode(true, 0);
    EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
    EXPECT_TRUE(Selected(*cart).empty());
    cart->DoSubObjSelectionFromList();
    cart->UpdateButtons(1);
    cart->SelectOp(1, 1);
    EXPECT_EQ(Selected(*cart), (std::vector<int>{1}));

    Close(*cart, 1);
    EXPECT_EQ(watcher.Count(REFMSG_BEGIN_EDIT, PART_ALL), 0);
    EXPECT_EQ(watcher.Count(REFMSG_END_EDIT, PART_ALL), 0);
    EXPECT_EQ(PageCount(), 0u);
}

// A batch begun with the session ends in it even when another editor (here
// none) is installed meanwhile: the refills that wait for the batch are
// done, and later ones are not held back by a batch that never ended.
TEST_F(EditSessionTest, ABatchEndsWithTheEditorItBeganWith) {
    Open(*cart);
    auto batch = std::make_unique<SimpleComposite::ListRefillBatch>();
    cart->SetOpName(0, L"Hub");
    cart->RefillList();
    EXPECT_EQ(Names().front(), L"Wheel");  // waits for the batch
    {
        const EditorSwap none(nullptr);
        batch.reset();
    }
    cart->SetOpName(0, L"Rim");
    cart->RefillList();
    EXPECT_EQ(Names().front(), L"Rim");
}

// A session of its own edits a composite as the library's does: its state
// (the waiting refills, what Adjust Geometry saved) is its own.
TEST_F(EditSessionTest, ASessionOfItsOwnOpensAndCloses) {
    tavlo::EditSession session;
    const EditorSwap own(&session);
    cart->SelectOp(3, 1);
    Open(*cart);
    EXPECT_EQ(PageCount(), 2u);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Wheel", L"Axle", L"Body"}));
    cart->EnableInsertPtAdjustMode(true, 0);
    EXPECT_EQ(Selected(*cart), (std::vector<int>{0, 1, 2, 3, 4}));
    cart->EnableInsertPtAdjustMode(false, 0);
    EXPECT_EQ(Selected(*cart), (std::vector<int>{3}));
    Close(*cart, 1);
    EXPECT_EQ(PageCount(), 0u);
    EXPECT_EQ(SimpleComposite::ip, nullptr);
}

}  // namespace
}  // namespace uitest
