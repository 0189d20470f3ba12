// A whole editing session, as a person works it. A cart (a composite of a
// body and four wheels) and a lamp (a box node of its own) stand in the
// scene; the host's modify panel opens the cart. The person (the host's
// scripted user):
//   1. presses "Attach" and clicks the lamp in the viewport: the lamp
//      becomes a component of the cart and its node leaves the scene;
//   2. enters the "Component" level, picks the select tool, clicks one
//      wheel and ctrl-clicks another, picks the move tool and drags the two
//      wheels outwards;
//   3. presses "Adjust Geometry", drags the whole cart against its pivot
//      (its node stays where it is), and releases the button.
// The example writes the viewport and the command panel as pictures before
// the session and after it (session_viewport_before.svg and so on, in the
// folder given as the first argument, else where it runs), and prints what
// each step did.
#include "component/IComponent.h"
#include "host/app/CommandPanelSvg.h"
#include "host/app/IObjParam.h"
#include "host/app/ScriptedUser.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/objects/Primitives.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/MouseCallBack.h"
#include "host/viewport/SvgWriter.h"
#include "host/viewport/ViewExp.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdio>
#include <string>

namespace {

Matrix3 At(float x, float y, float z = 0) { return TransMatrix(Point3(x, y, z)); }

void AddPart(SimpleComposite& cart, const wchar_t* name, Object* object, const Matrix3& tm) {
    Matrix3 value = tm, composite, before;
    static_cast<IComponent&>(cart).Add(0, object, name, value, composite, before, nullptr);
}

// The pixel of the application's top viewport on which the world point p lands.
IPoint2 PixelOf(IObjParam* ip, const Point3& p) {
    GraphicsWindow* gw = ip->GetActiveViewExp()->getGW();
    gw->setTransform(Matrix3());
    Point3 pixel;
    gw->transPoint(p, pixel);
    return IPoint2{static_cast<int>(pixel.x + 0.5f), static_cast<int>(pixel.y + 0.5f)};
}

void PrintCart(SimpleComposite& cart, INode* node) {
    const Matrix3 place = node->GetObjectTM(0);
    for (int i = 0; i < cart.NumRefCols(); ++i) {
        if (!cart.GetReference(0, i)) continue;
        Matrix3 tm;
        cart.GetOpTM(0, i, tm, nullptr);
        const Point3 world = tm.GetTrans() * place;
        std::printf("    %-12ls at (%5.2f, %5.2f)%s\n", cart.ComponentName(i), world.x, world.y,
                    cart.IsSubObjSelected(i) ? "  [selected]" : "");
    }
    const Point3 pivot = node->GetNodeTM(0).GetTrans();
    std::printf("    the cart's node (its pivot) at (%5.2f, %5.2f)\n", pivot.x, pivot.y);
}

// Draws every node of the scene in a perspective view and writes it with
// the command panel.
bool WritePictures(IObjParam* ip, const std::string& folder, const char* when) {
    ViewExp viewport(640, 400);
    GraphicsWindow* gw = viewport.getGW();
    // From the front right and above, framing every node.
    gw->setPerspective(0.7f);
    gw->setLookAt(Point3(9, -11, 9), Point3(1, 0, 0.5f));
    Scene& scene = ip->GetScene();
    Box3 all;
    for (int i = 0; i < scene.NodeCount(); ++i) {
        INode* node = scene.GetNode(i);
        Object* shown = node->GetObjectRef() ? node->GetObjectRef()->Eval(0).obj : nullptr;
        Box3 box;
        if (shown) shown->GetWorldBoundBox(0, node, &viewport, box);
        all += box;
    }
    gw->zoomToFit(all, 20);
    for (int i = 0; i < scene.NodeCount(); ++i) {
        INode* node = scene.GetNode(i);
        Object* shown = node->GetObjectRef() ? node->GetObjectRef()->Eval(0).obj : nullptr;
        if (shown) shown->Display(0, node, &viewport, ip->GetSubObjectLevel() > 0 ? DISP_SUBOBJECT : 0);
    }
    const std::string viewportPath = folder + "session_viewport_" + when + ".svg";
    const std::string panelPath = folder + "session_panel_" + when + ".svg";
    const bool wrote = SvgWriter().Write(*gw, viewportPath) && CommandPanelSvg::Write(ip->GetCommandPanel(), panelPath);
    std::printf("%s %s and %s\n", wrote ? "wrote" : "could not write", viewportPath.c_str(), panelPath.c_str());
    return wrote;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = argc > 1 ? argv[1] : "";
    if (!folder.empty() && folder.back() != '/') folder += '/';
    IObjParam* ip = GetEditingInterface();
    Scene& scene = ip->GetScene();
    ScriptedUser user(ip);

    auto* cart = new SimpleComposite();
    AddPart(*cart, L"Body", CreateBoxObject(3.0f, 2.0f, 0.8f), At(0, 0, 0.5f));
    const wchar_t* wheels[] = {L"Front Left", L"Front Right", L"Rear Left", L"Rear Right"};
    for (int i = 0; i < 4; ++i)
        AddPart(*cart, wheels[i], CreateBoxObject(0.8f, 0.3f, 0.8f), At(i % 2 ? 1.4f : -1.4f, i < 2 ? 1.0f : -1.0f));
    INode* cartNode = scene.CreateNode(cart, L"Cart");
    INode* lamp = scene.CreateNode(CreateBoxObject(0.6f, 0.6f, 1.5f), L"Lamp");
    SetXFormPacket place(idTM, At(5, 2));
    lamp->GetTMController()->SetValue(0, &place);
    ip->SelectNode(cartNode);

    // The viewport the person works in: a top view, 20 pixels a unit.
    GraphicsWindow* top = ip->GetActiveViewExp()->getGW();
    top->setView(At(0, 0, -100));
    top->setOrthographic(20.0f);

    // The modify panel opens the cart.
    ip->SetCurEditObject(cart);
    cart->BeginEditParams(ip, 0);
    std::printf("the cart, opened:\n");
    PrintCart(*cart, cartNode);
    bool wrote = WritePictures(ip, folder, "before");

    // 1. Attach the lamp by picking it.
    user.Click(SimpleComposite::hParams2, IDC_ATTACH);
    const bool picked = user.ClickViewport(PixelOf(ip, Point3(5.3f, 2, 0)));  // the lamp's right edge
    std::printf("1. picked the lamp: %s; the scene has %d nodes; undo: \"%ls\"\n", picked ? "yes" : "no",
                scene.NodeCount(), theHold.UndoName(0).data());

    // 2. Select two wheels in the viewport and drag them outwards.
    ip->SetSubObjectLevel(1);
    ip->UseTool(IObjParam::Tool::Select);
    user.ClickViewport(PixelOf(ip, Point3(-1.55f, 1.0f, 0)));               // Front Left's left edge
    user.ClickViewport(PixelOf(ip, Point3(-1.55f, -1.0f, 0)), MOUSE_CTRL);  // Rear Left's
    ip->UseTool(IObjParam::Tool::Move);
    const IPoint2 from = PixelOf(ip, Point3(-1.55f, 1.0f, 0));
    user.DragViewport(from, IPoint2{from.x - 20, from.y});  // one unit to the left
    std::printf("2. moved two wheels; undo: \"%ls\"\n", theHold.UndoName(0).data());
    PrintCart(*cart, cartNode);

    // 3. Move the geometry against the pivot.
    user.Click(SimpleComposite::hParams1, IDC_ADJUST_GEOMETRY);
    ip->UseTool(IObjParam::Tool::Move);
    const IPoint2 body = PixelOf(ip, Point3(1.0f, 0, 0));  // the body's right edge
    user.DragViewport(body, IPoint2{body.x + 30, body.y});
    user.Click(SimpleComposite::hParams1, IDC_ADJUST_GEOMETRY);
    std::printf("3. moved the geometry against the pivot:\n");
    PrintCart(*cart, cartNode);

    wrote = WritePictures(ip, folder, "after") && wrote;

    // The modify panel lets the cart go.
    cart->EndEditParams(ip, 1);
    ip->SetCurEditObject(nullptr);
    theHold.Reset();
    scene.Clear();
    return wrote && picked ? 0 : 1;
}
