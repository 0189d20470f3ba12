// An example of the editing user interface. A person opens a composite cart
// in the host's modify panel: its "MorvaBlock Parameters" and "Components"
// pages appear, and the component list shows the cart's parts. The person
// (played by the host's scripted user) selects two wheels in the list, and
// the example writes a picture of the command panel beside a picture of the
// viewport, where the selected wheels are drawn in the selection colour
// (the paths given as the first and second argument, else editing_panel.svg
// and editing_viewport.svg). Then the person renames the seat, extracts a
// wheel into the scene as a node of its own, deletes the other selected
// wheel with the Delete key, and undoes the deletion.
#include "component/IComponent.h"
#include "host/app/CommandPanelSvg.h"
#include "host/app/IObjParam.h"
#include "host/app/ScriptedUser.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/viewport/SvgWriter.h"
#include "host/viewport/ViewExp.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdio>
#include <string>

namespace {

// The plug-in's composite.
class Cart : public SimpleComposite {
public:
    void AddPart(const wchar_t* name, Object* object, const Matrix3& tm) {
        Matrix3 value = tm, composite, before;
        static_cast<IComponent*>(this)->Add(0, object, name, value, composite, before, nullptr);
    }
    void EnterComponentLevel() { subObjLevel = 1; }
};

Matrix3 At(float x, float y, float z) { return TransMatrix(Point3(x, y, z)); }

void PrintList(const char* title) {
    HWND list = GetDlgItem(SimpleComposite::hParams2, IDC_COMPONENT_LIST);
    std::printf("%s:", title);
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
        wchar_t name[64];
        if (SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0) >= 64) continue;
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        std::printf(" %ls%s", name, SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 ? "*" : "");
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    const std::string panelPath = argc > 1 ? argv[1] : "editing_panel.svg";
    const std::string viewportPath = argc > 2 ? argv[2] : "editing_viewport.svg";
    IObjParam* ip = GetEditingInterface();
    Scene& scene = ip->GetScene();

    auto* cart = new Cart();
    cart->AddPart(L"Body", CreateBoxObject(2.0f, 3.0f, 0.8f), At(0, 0, 0.6f));
    cart->AddPart(L"Seat", CreateBoxObject(0.8f, 0.8f, 0.6f), At(-0.6f, 0, 1.4f));
    const wchar_t* wheels[] = {L"Front Left", L"Front Right", L"Rear Left", L"Rear Right"};
    for (int i = 0; i < 4; ++i)
        cart->AddPart(wheels[i], CreateBoxObject(0.9f, 0.3f, 0.9f),
                      At(i < 2 ? 1.2f : -1.2f, i % 2 ? 1.6f : -1.6f, 0.1f));
    INode* node = scene.CreateNode(cart, L"Cart");
    ip->SelectNode(node);

    // The modify panel opens the cart.
    cart->BeginEditParams(ip, 0);
    cart->EnterComponentLevel();
    ScriptedUser user(ip);
    HWND page = SimpleComposite::hParams2;
    PrintList("the list");

    user.ClickName(page, IDC_COMPONENT_LIST, L"Front Left");
    user.CtrlClickName(page, IDC_COMPONENT_LIST, L"Rear Right");
    PrintList("two wheels selected");
    std::printf("  \"Rename...\" %s, \"Extract\" %s\n",
                IsWindowEnabled(GetDlgItem(page, IDC_RENAME)) ? "enabled" : "disabled",
                IsWindowEnabled(GetDlgItem(page, IDC_EXTRACT)) ? "enabled" : "disabled");

    ViewExp viewport(640, 400);
    GraphicsWindow* gw = viewport.getGW();
    gw->setLookAt(Point3(5.5f, -6.5f, 4.0f), Point3(0, 0, 0.6f));
    gw->setPerspective(0.7f);
    cart->Display(0, node, &viewport, DISP_SUBOBJECT);
    const bool wrote = CommandPanelSvg::Write(ip->GetCommandPanel(), panelPath) && SvgWriter().Write(*gw, viewportPath);
    std::printf("%s %s and %s\n", wrote ? "wrote" : "could not write", panelPath.c_str(), viewportPath.c_str());

    // Rename the seat: select it, press "Rename...", type and press Enter.
    user.ClickName(page, IDC_COMPONENT_LIST, L"Seat");
    user.WillType(IDC_COMPONENT_NAME, L"Driver Seat");
    user.WillPressEnter();
    user.Click(page, IDC_RENAME);
    PrintList("after the rename");

    // Extract a wheel: it becomes a node of the scene.
    user.ClickName(page, IDC_COMPONENT_LIST, L"Front Left");
    user.Click(page, IDC_EXTRACT);
    PrintList("after extracting Front Left");
    std::printf("  the scene has %d nodes; undo would undo \"%ls\"\n", scene.NodeCount(), theHold.UndoName(0).data());

    // Delete a wheel with the Delete key, then undo it.
    user.ClickName(page, IDC_COMPONENT_LIST, L"Rear Right");
    user.PressDelete();
    PrintList("after the Delete key");
    std::printf("  undo: \"%ls\"\n", theHold.UndoName(0).data());
    theHold.Undo();
    PrintList("after undo");

    // The modify panel lets the cart go and removes its pages.
    cart->EndEditParams(ip, 1);
    std::printf("pages left in the command panel: %d\n", static_cast<int>(ip->GetCommandPanel().Pages().size()));
    theHold.Reset();
    scene.Clear();
    return wrote ? 0 : 1;
}
