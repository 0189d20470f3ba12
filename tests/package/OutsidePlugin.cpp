// A plug-in of its own: it derives a composite with a class ID and a class
// descriptor, fills it through Add, walks it, saves it in a scene file and
// loads it back. Then its tests drive the composite's parameters through the
// host's testing kit, as a person would: the modify panel opens them, the
// scripted user clicks a component in the list and renames it through the
// rename dialog, whose answers the kit gives. Exits 0 when everything it
// checks holds.
#include "component/ComponentIterator.h"
#include "host/app/CommandPanel.h"
#include "host/app/CommandPanelSvg.h"
#include "host/app/IObjParam.h"
#include "host/app/ScriptedUser.h"
#include "host/foundation/ILoad.h"
#include "host/geometry/PatchMesh.h"
#include "host/objects/Primitives.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "host/windows/ControlReader.h"
#include "host/windows/DialogScript.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Runs the composite's whole life from a derived class, with main as the driver. Shelf and
// ShelfDesc answer the same class ID, and the descriptor is registered before the load that has to
// produce a Shelf again. Each step reports through Check, which counts failures instead of
// stopping, so later steps guard against null results. The count becomes the exit status.
class Shelf : public SimpleComposite {
public:
    static constexpr Class_ID kClassID{0x0F00D001, 7};
    Class_ID ClassID() override { return kClassID; }
    void GetClassName(WStr& s) const override { s = L"Shelf"; }
    ReferenceTarget* Clone(RemapDir& remap) override {
        // Makes a Shelf, not a plain composite, so main's dynamic_cast on the clone succeeds.
        auto* copy = new Shelf();
        SimpleComposite::Clone(copy, remap);  // the components, names and flags
        return copy;
    }
};

class ShelfDesc : public ClassDesc {
public:
    // The cast comes before the conversion to void*, which drops the type: whoever casts back to
    // ReferenceTarget* needs that base's address.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new Shelf()); }
    const wchar_t* ClassName() override { return L"Shelf"; }
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return Shelf::kClassID; }
};

int failures = 0;
void Check(bool ok, const char* what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
    if (!ok) ++failures;
}

// Binds a class constant by reference, as std::min does: on Windows that
// imports it from the DLL.
template <class T>
bool Holds(const T& constant, T value) {
    return constant == value;
}

int CountComponents(SimpleComposite& composite) {
    int n = 0;
    ComponentIterator* it = composite.MakeIterator();
    for (it->First(); !it->IsDone(); it->Next()) ++n;
    it->DeleteThis();
    return n;
}

// The command panel's page that holds control id, null for none.
HWND PageWith(CommandPanel& panel, int control) {
    for (const CommandPanel::Page& page : panel.Pages())
        if (GetDlgItem(page.hwnd, control)) return page.hwnd;
    return nullptr;
}

// The modify panel opens a shelf of three boards; the person selects the
// middle one in the component list and renames it.
void EditInThePanel() {
    using Names = std::vector<std::wstring>;
    IObjParam* ip = GetEditingInterface();
    Scene& scene = ip->GetScene();
    auto* shelf = new Shelf();
    for (const wchar_t* name : {L"Bottom", L"Middle", L"Top"}) {
        Matrix3 value, parent, oldParent;
        shelf->Add(0, CreateBoxObject(1, 1, 1), WStr(name), value, parent, oldParent, nullptr);
    }
    ip->SelectNode(scene.CreateNode(shelf, L"Shelf"));
    shelf->BeginEditParams(ip, 0);
    CommandPanel& panel = ip->GetCommandPanel();
    HWND page = PageWith(panel, IDC_COMPONENT_LIST);
    Check(page && ControlReader::ListItems(page, IDC_COMPONENT_LIST) == Names{L"Bottom", L"Middle", L"Top"},
          "the component list shows the three boards");

    ScriptedUser user(ip);
    Check(user.ClickName(page, IDC_COMPONENT_LIST, L"Middle") &&
              ControlReader::SelectedItems(page, IDC_COMPONENT_LIST) == Names{L"Middle"} && shelf->IsSubObjSelected(1),
          "a click in the list selects the middle board");
    Check(ControlReader::IsEnabled(page, IDC_RENAME), "the rename button is enabled for one component");

    user.WillType(IDC_COMPONENT_NAME, L"Shelf Board");
    user.WillPressEnter();
    Check(user.Click(page, IDC_RENAME), "the rename button takes the click");
    Check(DialogScript::Pending() == 0 && DialogScript::Failures().empty(), "the rename dialog took the answers");
    Check(ControlReader::ListItems(page, IDC_COMPONENT_LIST) == Names{L"Bottom", L"Shelf Board", L"Top"} &&
              std::wstring(shelf->GetOpName(1).data()) == L"Shelf Board",
          "the component is renamed, in the list and in the composite");
    Check(CommandPanelSvg::ToString(panel).find("Shelf Board") != std::string::npos,
          "the panel picture shows the new name");

    shelf->EndEditParams(ip, 1);
    Check(panel.Pages().empty(), "closing the parameters removes the pages");
    theHold.Reset();
    scene.Clear();
    DialogScript::Reset();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "outside.scene";
    static ShelfDesc shelfDesc;
    ClassDirectory::Get().Register(&shelfDesc);
    Check(Holds(PatchMesh::kMinSteps, 1) && Holds(PatchMesh::kMaxSteps, 16) && Holds(CommandPanel::kWidth, 116) &&
              Holds(CommandPanel::kTitleHeight, 10) && Holds(CommandPanel::kGap, 3) &&
              Holds(ILoad::kBudgetPerByte, std::size_t{32}) && Holds(ILoad::kBudgetBase, std::size_t{512 * 1024}) &&
              Holds(FixedMatrix3Control::kStoredValueSize, std::size_t{48}),
          "the exported classes' constants bind by reference");
    {
        Scene scene;
        auto* shelf = new Shelf();
        scene.CreateNode(shelf, L"Shelf");
        for (int i = 0; i < 3; ++i) {
            Matrix3 value = TransMatrix(Point3(static_cast<float>(i), 0, 0)), parent, oldParent;
            Check(shelf->Add(0, CreateBoxObject(1, 1, 1), WStr(L"Board"), value, parent, oldParent, nullptr),
                  "Add takes a box");
        }
        Check(CountComponents(*shelf) == 3, "the walk finds three components");
        Mesh mesh;
        shelf->CombineComponentMeshes(0, mesh);
        Check(mesh.getNumFaces() == 36, "the combined mesh holds the three boxes");

        WStr message;
        Check(SceneFile::SaveFile(scene, path.c_str(), &message) == IO_OK, "the scene saves");
        Scene loaded;
        Check(SceneFile::LoadFile(path.c_str(), loaded, &message) == IO_OK, "the scene loads");
        INode* node = loaded.FindNode(L"Shelf");
        auto* copy = node ? dynamic_cast<Shelf*>(node->GetObjectRef()) : nullptr;
        Check(copy && CountComponents(*copy) == 3, "the loaded shelf has its three components");
        RemapDir* remap = NewRemapDir();
        auto* clone = copy ? dynamic_cast<Shelf*>(copy->Clone(*remap)) : nullptr;
        remap->DeleteThis();
        Check(clone && CountComponents(*clone) == 3, "a clone is a shelf with the same components");
        if (clone) clone->DeleteThis();
        std::remove(path.c_str());
        theHold.Reset();
    }
    EditInThePanel();
    ClassDirectory::Get().Unregister(&shelfDesc);
    return failures == 0 ? 0 : 1;
}
