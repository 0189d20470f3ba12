#include "ui/PanelFixture.h"

#include "host/app/CommandMode.h"
#include "host/app/IObjParam.h"
#include "host/app/TransformSettings.h"
#include "host/scene/INode.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"

#include "support/PlainMode.h"

#include <gtest/gtest.h>

#include <vector>

namespace uitest {
namespace {

using scenetest::SameTM;
using scenetest::Watcher;

struct Tool : modetest::PlainMode {
    explicit Tool(int i) : id(i) {}
    int ID() override { return id; }
    int id;
};

// The cart opened as the panel opens it, with Wheel (0) selected, the tool
// settings of each kind told apart (kind k remembers 10 + k, 20 + k and
// 30 + k) and the current ones 5 and 6.
class PivotAdjustTest : public PanelTest {
protected:
    void SetUp() override {
        PanelTest::SetUp();
        cart = MakeCart(&cartNode);
        cart->SelectOp(0, 1);
        ip->SetCurEditObject(cart);
        Open(*cart);
        for (int k = 0; k < kTransformKinds; ++k) {
            settings->SetRefCoordSys(true, k, 10 + k);
            settings->SetAxisConstraint(true, k, 20 + k);
            settings->SetCentre(true, k, 30 + k);
        }
        ip->SetRefCoordSys(5);
        ip->SetPivotMode(6);
    }
    void TearDown() override {
        while (ip->AreTransformSettingsLocked()) ip->UnlockTransformSettings();
        ip->SetCentreShared(false);
        ip->SetStdCommandMode(CID_OBJMOVE);
        ip->SetCurEditObject(nullptr);
        PanelTest::TearDown();
    }
    bool AdjustPressed() {
        ICustButton* adjust = GetICustButton(GetDlgItem(PivotPage(), IDC_ADJUST_GEOMETRY));
        const bool pressed = adjust && adjust->IsChecked();
        ReleaseICustButton(adjust);
        return pressed;
    }
    std::vector<int> Remembered() {
        std::vector<int> all;
        for (int k = 0; k < kTransformKinds; ++k) {
            all.push_back(settings->GetRefCoordSys(true, k));
            all.push_back(settings->GetAxisConstraint(true, k));
            if (k < kCentreKinds) all.push_back(settings->GetCentre(true, k));
        }
        return all;
    }

    IObjParam* ip = GetEditingInterface();
    TransformSettings* settings = static_cast<TransformSettings*>(ip->GetInterface(I_TRANSFORM_SETTINGS));
};

// Pressing "Adjust Geometry" at the object level selects every component,
// enters the Component level, sets the tools to the composite's own space
// about its pivot and locks them, and disables the list and its buttons;
// releasing it puts back the selection, the level, the settings and the
// panel exactly.
TEST_F(PivotAdjustTest, PressingAndReleasingAdjustGeometry) {
    Watcher watcher(cart);
    const std::vector<int> before = Remembered();
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_TRUE(SimpleComposite::insertPtAdjustActive);
    EXPECT_EQ(Selected(*cart), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(cart->subObjLevel, 1);
    EXPECT_EQ(ip->GetSubObjectLevel(), 1);
    EXPECT_EQ(Remembered(), (std::vector<int>{2, 2, 3, 2, 2, 3, 2, 2, 3, 2, 2}));
    EXPECT_EQ(ip->GetRefCoordSys(), COORDS_LOCAL);
    EXPECT_EQ(ip->GetPivotMode(), CENTRE_OBJECT_PIVOT);
    EXPECT_TRUE(ip->AreTransformSettingsLocked());
    for (int control : {IDC_COMPONENT_LIST, IDC_RENAME, IDC_EXTRACT, IDC_ATTACH}) {
        EXPECT_FALSE(Enabled(control)) << control;
        EXPECT_TRUE(Visible(control)) << control;
    }
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE, PART_SELECT), 1);
    // One from entering the level, one from the mode.
    EXPECT_EQ(
        watcher.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, static_cast<PartID>(reinterpret_cast<std::uintptr_t>(cart))),
        2);

    cart->SelectOp(3, 0);  // whatever happens meanwhile
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
    EXPECT_EQ(Selected(*cart), (std::vector<int>{0}));
    EXPECT_EQ(cart->subObjLevel, 0);
    EXPECT_EQ(Remembered(), before);
    EXPECT_FALSE(ip->AreTransformSettingsLocked());
    // The object-level move tool is current: it takes its own settings
    // when next chosen, so the current ones stay.
    EXPECT_EQ(ip->GetRefCoordSys(), COORDS_LOCAL);
    EXPECT_TRUE(Enabled(IDC_COMPONENT_LIST));
    EXPECT_TRUE(Enabled(IDC_RENAME));
    EXPECT_TRUE(Enabled(IDC_EXTRACT));
    EXPECT_TRUE(Enabled(IDC_ATTACH));
    EXPECT_FALSE(AdjustPressed());
}

// A refill of the list while adjusting (after an undo, a click in the
// viewport) keeps the buttons disabled, so "Extract" cannot take the
// components that the mode selected.
TEST_F(PivotAdjustTest, RefillsWhileAdjustingKeepTheButtonsDisabled) {
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    cart->SetupUI2();
    for (int control : {IDC_RENAME, IDC_EXTRACT, IDC_ATTACH}) {
        EXPECT_FALSE(Enabled(control)) << control;
        EXPECT_TRUE(Visible(control)) << control;
    }
    EXPECT_FALSE(user.Click(ListPage(), IDC_EXTRACT));
    EXPECT_EQ(cart->NumRefCols(), 5);
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_TRUE(Enabled(IDC_EXTRACT));
    EXPECT_TRUE(Enabled(IDC_ATTACH));
}

// While adjusting, a move of the Component-level tool moves every component
// by the same offset, and the composite's node stays where it is.
TEST_F(PivotAdjustTest, AdjustGeometryMovesAllComponentsAgainstAStillNode) {
    std::vector<Matrix3> parts;
    for (int i = 0; i < 5; ++i) parts.push_back(PartTM(*cart, i));
    const Matrix3 nodeTM = cartNode->GetNodeTM(0);
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    Matrix3 partm = cartNode->GetObjectTM(0), axis;
    Point3 offset(1, 2, 0);
    cart->TransformStart(0);
    cart->Move(0, partm, axis, offset);
    for (int i = 0; i < 5; ++i) {
        Matrix3 moved = parts[static_cast<std::size_t>(i)];
        moved.Translate(offset);
        EXPECT_TRUE(SameTM(PartTM(*cart, i), moved)) << i;
    }
    EXPECT_TRUE(SameTM(cartNode->GetNodeTM(0), nodeTM));
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_EQ(Selected(*cart), (std::vector<int>{0}));
    EXPECT_EQ(cart->subObjLevel, 0);
}

// Leaving puts back the settings of the tool current at that moment, and
// keeps a level that was already the Component level.
TEST_F(PivotAdjustTest, LeavingRestoresTheCurrentToolsSettings) {
    struct Case {
        int tool;
        int coordSys, centre;  // current afterwards
    } cases[] = {{7, 10, 30}, {8, 11, 31}, {12, 12, 32}, {CID_OBJROTATE, COORDS_LOCAL, CENTRE_OBJECT_PIVOT}};
    ip->SetSubObjectLevel(1);
    for (const Case& c : cases) {
        Tool tool(c.tool);
        ip->PushCommandMode(&tool);
        cart->EnableInsertPtAdjustMode(true, 0);
        EXPECT_EQ(ip->GetSubObjectLevel(), 1);
        cart->EnableInsertPtAdjustMode(false, 0);
        EXPECT_EQ(ip->GetRefCoordSys(), c.coordSys) << c.tool;
        EXPECT_EQ(ip->GetPivotMode(), c.centre) << c.tool;
        EXPECT_EQ(cart->subObjLevel, 1);
        ip->DeleteMode(&tool);
    }
    // With one centre for every kind, the centre of the moment of entering
    // comes back whatever the tool.
    ip->SetCentreShared(true);
    ip->SetPivotMode(6);
    cart->EnableInsertPtAdjustMode(true, 0);
    cart->EnableInsertPtAdjustMode(false, 0);
    EXPECT_EQ(ip->GetPivotMode(), 6);
}

// Leaving the level (flags 2) keeps the level and the tool's current
// settings; closing the panel (flags 1) touches neither the list nor the
// buttons and sends no structure message; both give back the selection,
// the remembered settings and the lock.
TEST_F(PivotAdjustTest, LeavingByTheLevelOrByClosing) {
    const std::vector<int> before = Remembered();
    for (int flags : {2, 1}) {
        ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
        Watcher watcher(cart);
        cart->EnableInsertPtAdjustMode(false, flags);
        EXPECT_EQ(Selected(*cart), (std::vector<int>{0})) << flags;
        EXPECT_EQ(Remembered(), before);
        EXPECT_FALSE(ip->AreTransformSettingsLocked());
        EXPECT_EQ(cart->subObjLevel, 1);
        EXPECT_EQ(ip->GetRefCoordSys(), COORDS_LOCAL);
        const bool closing = flags == 1;
        EXPECT_EQ(Enabled(IDC_COMPONENT_LIST), !closing);
        EXPECT_EQ(AdjustPressed(), closing);
        EXPECT_EQ(watcher.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED,
                                static_cast<PartID>(reinterpret_cast<std::uintptr_t>(cart))),
                  closing ? 0 : 1);
        // Back to the start for the next case.
        ip->SetSubObjectLevel(0);
        ICustButton* adjust = GetICustButton(GetDlgItem(PivotPage(), IDC_ADJUST_GEOMETRY));
        adjust->SetCheck(false);
        ReleaseICustButton(adjust);
        EnableWindow(GetDlgItem(ListPage(), IDC_COMPONENT_LIST), 1);
    }
}

// Turning the mode off while it is not on, or on while it already is (a
// plug-in's calls), leaves the tool settings, the lock and the selection as
// the one real start and end of the mode leave them.
TEST_F(PivotAdjustTest, OffWhenNotOnAndOnWhenOn) {
    const std::vector<int> before = Remembered();
    cart->EnableInsertPtAdjustMode(false, 0);
    EXPECT_EQ(Remembered(), before);
    EXPECT_EQ(ip->GetRefCoordSys(), 5);
    EXPECT_EQ(ip->GetPivotMode(), 6);
    EXPECT_EQ(Selected(*cart), (std::vector<int>{0}));
    EXPECT_TRUE(Enabled(IDC_COMPONENT_LIST));

    cart->EnableInsertPtAdjustMode(true, 0);
    cart->EnableInsertPtAdjustMode(true, 0);
    cart->EnableInsertPtAdjustMode(false, 0);
    EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
    EXPECT_EQ(Remembered(), before);
    EXPECT_FALSE(ip->AreTransformSettingsLocked());
    EXPECT_EQ(Selected(*cart), (std::vector<int>{0}));
    EXPECT_EQ(cart->subObjLevel, 0);
}

// Pages kept by a close in the mode show the next composite opened on
// them with its list enabled and "Adjust Geometry" released.
TEST_F(PivotAdjustTest, KeptPagesComeBackOutOfTheMode) {
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    ASSERT_TRUE(AdjustPressed());
    Close(*cart, 0);
    Open(*cart);
    EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
    EXPECT_FALSE(AdjustPressed());
    EXPECT_TRUE(Enabled(IDC_COMPONENT_LIST));
    EXPECT_TRUE(Enabled(IDC_ATTACH));
    // The next press starts the mode, rather than ending one that is not on.
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_TRUE(SimpleComposite::insertPtAdjustActive);
    ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
    EXPECT_FALSE(ip->AreTransformSettingsLocked());
}

// Parameters opened again without a close in between (which the host does
// not do) end a running mode first: the settings, the lock and the
// selection come back; so do they when another composite opens over it.
TEST_F(PivotAdjustTest, OpeningOverARunningModeEndsIt) {
    const std::vector<int> before = Remembered();
    auto* other = new PanelComposite();
    MakeNode(other, L"Other");
    for (SimpleComposite* next : {static_cast<SimpleComposite*>(cart), static_cast<SimpleComposite*>(other)}) {
        ASSERT_TRUE(user.Click(PivotPage(), IDC_ADJUST_GEOMETRY));
        ASSERT_TRUE(ip->AreTransformSettingsLocked());
        Open(*next);
        EXPECT_FALSE(SimpleComposite::insertPtAdjustActive);
        EXPECT_FALSE(ip->AreTransformSettingsLocked());
        EXPECT_EQ(Remembered(), before);
        EXPECT_EQ(Selected(*cart), (std::vector<int>{0}));
        EXPECT_FALSE(AdjustPressed());
        if (next != cart) Open(*cart);
    }
    Close(*cart, 1);
}

// A composite without components selects nothing and gets its empty
// selection back.
TEST_F(PivotAdjustTest, EmptyComposite) {
    Close(*cart, 1);
    auto* empty = new PanelComposite();
    MakeNode(empty, L"Empty");
    ip->SetCurEditObject(empty);
    Open(*empty);
    empty->EnableInsertPtAdjustMode(true, 0);
    EXPECT_TRUE(Selected(*empty).empty());
    empty->EnableInsertPtAdjustMode(false, 0);
    EXPECT_TRUE(Selected(*empty).empty());
    EXPECT_EQ(empty->selBits.NumberSet(), 0);
    Close(*empty, 1);
}

}  // namespace
}  // namespace uitest
