/*
 * Sets up and cleans up the panel tests, and reads the component list back by sending list box
 * messages to the real control. The page handles and the editing interface are static members of
 * SimpleComposite, shared by every composite, so Names and its siblings report on the page now
 * open, whichever composite filled it. Selected asks the composite it is given instead.
 */
#include "ui/PanelFixture.h"

#include "host/app/IObjParam.h"
#include "host/objects/Primitives.h"
#include "host/windows/DialogScript.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"

namespace uitest {

void PanelComposite::SetupUI2() {
    ++refills;
    SimpleComposite::SetupUI2();
}

void PanelTest::SetUp() {
    SceneTest::SetUp();
    DialogScript::Reset();
    GetEditingInterface()->SetStdCommandMode(CID_OBJMOVE);
    buttonsBefore = CustButtonsOutstanding();
}

void PanelTest::TearDown() {
    IObjParam* ip = GetEditingInterface();
    // A test may end with its parameters still open; bit 0 of the flags removes the pages as well.
    if (SimpleComposite::ip && cart) cart->EndEditParams(ip, 1);
    // Pages a test kept go now, so the next test starts with none.
    for (HWND* page : {&SimpleComposite::hParams2, &SimpleComposite::hParams1}) {
        // The handles are static and outlive the test, so each is cleared once its page is gone.
        if (*page) ip->DeleteRollupPage(*page);
        *page = nullptr;
    }
    EXPECT_TRUE(ip->GetCommandPanel().Pages().empty());
    // Compared only after the pages are gone, so buttons released on closing do not count as kept.
    EXPECT_EQ(CustButtonsOutstanding(), buttonsBefore) << "custom buttons taken and not released";
    EXPECT_EQ(DCsOutstanding(), 0);
    EXPECT_TRUE(DialogScript::Failures().empty()) << "a dialog waited for a person";
    DialogScript::Reset();
    SceneTest::TearDown();
}

PanelComposite* PanelTest::MakeCart(INode** node) {
    auto* composite = new PanelComposite();
    INode* made = MakeNode(composite, L"Cart");
    GetEditingInterface()->SelectNode(made);
    AddPart(*composite, CreateBoxObject(1, 1, 1), L"Wheel", TransMatrix(Point3(-2, 0, 0)));
    AddPart(*composite, CreateBoxObject(1, 3, 0.2f), L"Axle");
    AddPart(*composite, CreateBoxObject(1, 1, 1), L"");
    AddPart(*composite, CreateBoxObject(2, 2, 1), L"Body", TransMatrix(Point3(2, 0, 0)));
    AddPart(*composite, CreateBoxObject(1, 1, 1), L"Spare");
    // The list leaves out the hidden and the unnamed component, so its rows 0, 1, 2 are components
    // 0, 1, 3.
    composite->HideOp(4, 1);
    if (node) *node = made;
    return composite;
}

void PanelTest::Open(SimpleComposite& composite, ULONG flags) {
    composite.BeginEditParams(GetEditingInterface(), flags);
}
void PanelTest::Close(SimpleComposite& composite, ULONG flags) {
    composite.EndEditParams(GetEditingInterface(), flags);
}

namespace {
HWND List() { return GetDlgItem(SimpleComposite::hParams2, IDC_COMPONENT_LIST); }

std::wstring ItemText(HWND list, int i) {
    // One character more for the terminator: "Axle" has length 4, gets a buffer of 5, and is cut
    // back to the 4 that LB_GETTEXT returns.
    std::wstring text(static_cast<std::size_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&text[0]))));
    return text;
}
}  // namespace

std::vector<std::wstring> PanelTest::Names() {
    std::vector<std::wstring> names;
    HWND list = List();
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) names.push_back(ItemText(list, i));
    return names;
}

std::vector<int> PanelTest::ItemData() {
    std::vector<int> data;
    HWND list = List();
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i)
        data.push_back(static_cast<int>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
    return data;
}

std::vector<std::wstring> PanelTest::SelectedNames() {
    std::vector<std::wstring> names;
    HWND list = List();
    // LB_GETSEL answers a negative LB_ERR on failure, which must not pass for selected.
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i)
        if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) names.push_back(ItemText(list, i));
    return names;
}

// Includes components the list does not show: with Axle and Spare selected this gives 1 and 4,
// while SelectedNames gives only Axle.
std::vector<int> PanelTest::Selected(SimpleComposite& composite) {
    std::vector<int> selected;
    for (int i = 0; i < composite.NumRefCols(); ++i)
        if (composite.IsSubObjSelected(i)) selected.push_back(i);
    return selected;
}

bool PanelTest::Enabled(int control) { return IsWindowEnabled(GetDlgItem(SimpleComposite::hParams2, control)); }
bool PanelTest::Visible(int control) { return IsWindowVisible(GetDlgItem(SimpleComposite::hParams2, control)); }

}  // namespace uitest
