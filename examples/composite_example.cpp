// An example plug-in. It builds a composite of boxes, a circle extruded into
// a wheel and an outline, leaves a hole by removing one component, walks the components forwards and backwards, and prints what
// the host sees of the composite as one object: its combined mesh, its
// classification and what it converts to. Then it builds a composite in a
// scene by attaching scene nodes (one of them showing a composite of its
// own), extracts one component back into the scene as a node, and undoes the
// extraction. Then it saves a scene holding a composite (with a hole, a
// hidden component, an unnamed one and a leaf) to a file, loads the file into
// a new scene and shows that the loaded composite matches. Last it draws a
// cart at the "Component" level, its selected components in the sub-object
// selection colour, and writes the viewport's picture as an SVG image (the
// path given as the first argument, else composite.svg) and the cart's
// combined mesh as a Wavefront OBJ file (the path given as the second
// argument, else beside the picture: composite.obj), one group and one
// material per material ID, the materials in a library beside it
// (composite.mtl), for any mesh viewer.
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/foundation/NameTab.h"
#include "host/geometry/ObjWriter.h"
#include "host/graphics/DisplayFlags.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/Primitives.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/SvgWriter.h"
#include "host/viewport/ViewExp.h"
#include "leaf/SimpleLeaf.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A plug-in's composite: it derives from SimpleComposite and fills it
// through Add.
class Vehicle : public SimpleComposite {
public:
    int AddPart(const wchar_t* name, Object* object, const Point3& at) {
        return AddPart(name, object, TransMatrix(at));
    }
    // Adds object placed by tm in the vehicle's space; answers its component
    // number, or -1 when Add refuses it.
    int AddPart(const wchar_t* name, Object* object, const Matrix3& tm) {
        // tm is relative to a vehicle at the origin, seen from the world.
        Matrix3 value = tm, vehicle, world;
        const int i = NumRefCols();  // component i is column i
        return Add(0, object, WStr(name), value, vehicle, world, nullptr) ? i : -1;
    }
};

void Walk(Vehicle& block, ComponentIterator* it, const char* title) {
    std::printf("%s:\n", title);
    if (!it) return;
    for (it->First(); !it->IsDone(); it->Next()) {
        Matrix3 tm;
        block.GetOpTM(0, it->SubObjIndex(), tm, nullptr);
        const Point3 p = tm.GetTrans();
        std::printf("  component %d  %-8ls %-8ls at (%g, %g, %g)\n", it->SubObjIndex(), it->GetComponentName().data(),
                    it->GetComponentObject()->GetObjectName(), static_cast<double>(p.x), static_cast<double>(p.y),
                    static_cast<double>(p.z));
    }
    it->DeleteThis();  // whoever asks for an iterator frees it
}

// A wheel: a circle shape with an extrusion on top, so a mesh.
Object* Wheel() {
    auto* wheel = new DerivedObject(CreateCircleShape(0.5f));
    wheel->AddModifier(new ExtrudeModifier(0.2f));
    return wheel;
}

void PrintAsOneObject(SimpleComposite& block, const char* title) {
    Mesh mesh;
    block.CombineComponentMeshes(0, mesh);
    const Box3 box = mesh.getBoundingBox();
    std::printf("%s as one object:\n", title);
    std::printf("  combined mesh: %d vertices, %d faces, from (%g, %g, %g) to (%g, %g, %g)\n", mesh.getNumVerts(),
                mesh.getNumFaces(), static_cast<double>(box.pmin.x), static_cast<double>(box.pmin.y),
                static_cast<double>(box.pmin.z), static_cast<double>(box.pmax.x), static_cast<double>(box.pmax.y),
                static_cast<double>(box.pmax.z));
    std::printf("  classification: only shapes %s, a shape %s, renderable %s\n",
                block.HasOnlyShapeOperands(0) ? "yes" : "no", block.IsShapeObject() ? "yes" : "no",
                block.IsRenderable() ? "yes" : "no");
    // A conversion belongs to the caller, who frees it.
    Object* converted = block.ConvertToType(0, triObjectClassID);
    if (auto* tri = dynamic_cast<TriObject*>(converted))
        std::printf("  as a triangle mesh: %d faces\n", tri->GetMesh().getNumFaces());
    if (converted && converted != &block) converted->DeleteMe();
}

// ---- building from the scene -------------------------------------------------

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

INode* PlaceNode(Object* object, const wchar_t* name, const Point3& at) {
    INode* node = TheScene().CreateNode(object, name);
    SetXFormPacket set(idTM, TransMatrix(at));
    node->GetTMController()->SetValue(0, &set);
    return node;
}

void PrintComposite(SimpleComposite& block, INode* node, const char* title) {
    std::printf("%s:\n", title);
    ComponentIterator* it = block.MakeIterator();
    for (it->First(); !it->IsDone(); it->Next()) {
        Matrix3 tm;
        block.GetOpTM(0, it->SubObjIndex(), tm, nullptr);
        const Point3 p = (tm * node->GetObjectTM(0)).GetTrans();
        std::printf("  component %d  %-9ls world (%g, %g, %g)%s\n", it->SubObjIndex(), it->GetComponentName().data(),
                    static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.z),
                    it->Hidden() ? "  hidden" : "");
    }
    it->DeleteThis();
}

void PrintScene(const char* title) {
    std::printf("%s:\n", title);
    for (int i = 0; i < TheScene().NodeCount(); ++i) {
        INode* node = TheScene().GetNode(i);
        const Point3 p = node->GetObjectTM(0).GetTrans();
        std::printf("  node %-9ls at (%g, %g, %g)\n", node->GetName(), static_cast<double>(p.x),
                    static_cast<double>(p.y), static_cast<double>(p.z));
    }
}

// Attaches three scene nodes to a new composite; the last one shows a
// composite of two wheels, whose components are taken over one by one.
SimpleComposite* BuildFromScene(INode*& cartNode) {
    auto* cart = new SimpleComposite();
    cartNode = PlaceNode(cart, L"Cart", Point3(0, 0, 1));
    INode* body = PlaceNode(CreateBoxObject(3.0f, 2.0f, 1.0f), L"Body", Point3(0, 0, 2));
    INode* seat = PlaceNode(CreateBoxObject(0.5f, 0.5f, 0.5f), L"Seat", Point3(0, 1, 3));
    auto* wheels = new SimpleComposite();
    INode* wheelsNode = PlaceNode(wheels, L"Wheels", Point3(5, 0, 0));
    // The wheels' own node adds them; both are named "Wheel", so the second
    // gets a unique name.
    Matrix3 wheelsTM = wheelsNode->GetObjectTM(0);
    wheels->Add(0, PlaceNode(Wheel(), L"Wheel", Point3(4, 0, 0)), wheelsTM, true);
    wheels->Add(0, PlaceNode(Wheel(), L"Wheel", Point3(6, 0, 0)), wheelsTM, true);

    Matrix3 cartTM = cartNode->GetObjectTM(0);
    for (INode* node : {body, seat, wheelsNode}) cart->AttachObject(0, node, cartTM, true);
    return cart;
}

// Extracts the seat back into the scene, then undoes that.
void ExtractAndUndo(SimpleComposite& cart, INode* cartNode) {
    // Extraction makes its nodes through the editing interface, which is
    // there while the composite's parameters are open.
    SimpleComposite::ip = GetEditingInterface();
    ComponentIterator* it = cart.MakeIterator();
    for (it->First(); !it->IsDone(); it->Next())
        if (it->GetComponentName() == L"Seat") cart.SelectOp(it->SubObjIndex(), 1);
    it->DeleteThis();
    cart.ExtractOperands(0, cartNode, false, false);
    std::printf("extracted, undo entry \"%ls\"\n", theHold.UndoName(0).data());
    PrintComposite(cart, cartNode, "the cart after extracting the seat");
    PrintScene("the scene");

    theHold.Undo();
    PrintComposite(cart, cartNode, "the cart after undo");
    PrintScene("the scene after undo");
    SimpleComposite::ip = nullptr;
}

void SceneExample() {
    INode* cartNode = nullptr;
    SimpleComposite* cart = BuildFromScene(cartNode);
    PrintComposite(*cart, cartNode, "a cart attached from scene nodes");
    PrintScene("the scene");
    ExtractAndUndo(*cart, cartNode);
    // The undo history and the scene own what is left.
    theHold.Reset();
    TheScene().Clear();
}

// ---- a picture ---------------------------------------------------------------

// Draws a cart at the "Component" level with its wheels selected and writes
// what the viewport drew as an SVG image.
void DrawPicture(const char* path, const char* meshPath) {
    auto* cart = new Vehicle();
    cart->AddPart(L"Body", CreateBoxObject(2.0f, 3.0f, 0.8f), Point3(0, 0, 0.6f));
    cart->AddPart(L"Seat", CreateBoxObject(0.8f, 0.8f, 0.6f), Point3(-0.6f, 0, 1.4f));
    cart->AddPart(L"Floor", CreateRectangleShape(2.0f, 3.0f), Point3(0, 0, 0.6f));
    // Wheels stand up: turned about x, their extrusion runs towards -y.
    const float wheelX[2] = {-1.0f, 1.0f}, wheelY[2] = {-1.05f, 1.25f};
    for (float x : wheelX)
        for (float y : wheelY) {
            Matrix3 tm = RotateXMatrix(1.5707963f);
            tm.SetTrans(Point3(x, y, 0.5f));
            cart->SelectOp(cart->AddPart(L"Wheel", Wheel(), tm), 1);
        }
    // The scene's node shows the cart; it owns it once it refers to it.
    INode* node = TheScene().CreateNode(cart, L"Cart");
    node->SetSelected(true);
    // The user opens the cart and picks the "Component" level.
    IObjParam* ip = GetEditingInterface();
    SimpleComposite::ip = ip;
    ip->SetCurEditObject(cart);
    ip->SetSubObjectLevel(1);
    ViewExp viewport(640, 400);
    GraphicsWindow* gw = viewport.getGW();
    // Seen from the front right and above, moved back until the cart fills
    // the picture.
    gw->setPerspective(0.7f);
    gw->setLookAt(Point3(5.5f, -6.5f, 4.0f), Point3(0, 0, 0.6f));
    Box3 box;
    cart->GetWorldBoundBox(0, node, &viewport, box);
    gw->zoomToFit(box, 20);
    cart->Display(0, node, &viewport, DISP_SUBOBJECT);

    if (gw->LinesInViewport() == 0)
        std::printf("the camera saw nothing of the cart\n");
    else if (SvgWriter().Write(*gw, path))
        std::printf("wrote %s: %d lines, the selected wheels in the sub-object colour\n", path,
                    static_cast<int>(gw->DrawnLines().size()));
    else
        std::printf("could not write %s\n", path);

    // The cart as one mesh, for a mesh viewer: a group and a material per
    // material ID, the materials in a library beside the OBJ file.
    Mesh mesh;
    cart->CombineComponentMeshes(0, mesh);
    std::string objPath = meshPath ? meshPath : path;
    if (!meshPath) {
        if (objPath.size() > 4 && objPath.compare(objPath.size() - 4, 4, ".svg") == 0)
            objPath.resize(objPath.size() - 4);
        objPath += ".obj";
    }
    std::string error;
    if (ObjWriter::Write(mesh, objPath, &error))
        std::printf("wrote %s: %d vertices, %d faces, its materials in %s\n", objPath.c_str(), mesh.getNumVerts(),
                    mesh.getNumFaces(), ObjWriter::MaterialLibraryPath(objPath).c_str());
    else
        std::printf("%s\n", error.c_str());
    ip->SetSubObjectLevel(0);
    ip->SetCurEditObject(nullptr);
    SimpleComposite::ip = nullptr;
    TheScene().Clear();
}

// ---- saving and loading a scene ------------------------------------------------

// A part that a file can make again: its class has a descriptor and it saves
// its label in a chunk of its own.
class Part : public GeomObject {
public:
    static constexpr Class_ID kClassID{0x0E0A0001, 1};
    explicit Part(const wchar_t* label = L"") : label_(label) {}
    Class_ID ClassID() override { return kClassID; }
    const wchar_t* GetObjectName() override { return label_.c_str(); }

    IOResult Save(ISave* isave) override {
        NameTab label;
        label.AddName(label_.c_str());
        isave->BeginChunk(kLabelChunk);
        const IOResult res = label.Save(isave);
        const IOResult closed = isave->EndChunk();
        return res != IO_OK ? res : closed;
    }
    IOResult Load(ILoad* iload) override {
        IOResult res;
        while ((res = iload->OpenChunk()) == IO_OK) {
            if (iload->CurChunkID() == kLabelChunk) {
                NameTab label;
                if ((res = label.Load(iload)) != IO_OK) return res;
                if (label.Count() == 1 && label[0]) label_ = label[0];
            }
            if ((res = iload->CloseChunk()) != IO_OK) return res;
        }
        return res == IO_END ? IO_OK : res;
    }

private:
    static constexpr USHORT kLabelChunk = 0x0100;
    std::wstring label_;
};

// The plug-in's composite class, with a class ID of its own.
class Crate : public SimpleComposite {
public:
    static constexpr Class_ID kClassID{0x0E0A0002, 1};
    Class_ID ClassID() override { return kClassID; }
};

template <class T, SClass_ID Super>
class Descriptor : public ClassDesc {
public:
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new T()); }
    const wchar_t* ClassName() override { return L"example"; }
    SClass_ID SuperClassID() override { return Super; }
    Class_ID ClassID() override { return T::kClassID; }
};

class LeafDescriptor : public ClassDesc {
public:
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new SimpleLeaf()); }
    const wchar_t* ClassName() override { return L"SimpleLeaf"; }
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return SimpleLeaf::m_classid; }
};

void RegisterFileClasses() {
    static Descriptor<Part, GEOMOBJECT_CLASS_ID> partDesc;
    static Descriptor<Crate, SHAPE_CLASS_ID> crateDesc;
    static LeafDescriptor leafDesc;
    ClassDirectory::Get().Register(&partDesc);
    ClassDirectory::Get().Register(&crateDesc);
    ClassDirectory::Get().Register(&leafDesc);
}

// One line per column: what a file keeps of it.
std::vector<std::string> Describe(SimpleComposite& crate) {
    std::vector<std::string> lines;
    for (int i = 0; i < crate.NumRefCols(); ++i) {
        char line[160];
        auto* object = static_cast<Object*>(static_cast<IRefArray&>(crate).GetReference(0, i));
        if (!object) {
            std::snprintf(line, sizeof line, "  column %d  (a hole)", i);
        } else {
            Matrix3 tm;
            crate.GetOpTM(0, i, tm, nullptr);
            const wchar_t* name = crate.ComponentName(i);
            const wchar_t* kind = object->GetObjectName();
            std::snprintf(line, sizeof line, "  column %d  %-8ls %-12ls x = %g%s", i, name ? name : L"(no name)",
                          kind ? kind : L"(empty)", static_cast<double>(tm.GetTrans().x),
                          crate.IsSubObjHidden(i) ? "  hidden" : "");
        }
        lines.push_back(line);
    }
    return lines;
}

void AddPart(SimpleComposite& crate, Object* object, const wchar_t* name, float x) {
    Matrix3 value = TransMatrix(Point3(x, 0, 0)), parent, oldParent;
    crate.Add(0, object, WStr(name), value, parent, oldParent, nullptr);
}

void FileExample() {
    RegisterFileClasses();
    Scene scene;
    auto* crate = new Crate();
    scene.CreateNode(crate, L"Crate");
    AddPart(*crate, new Part(L"lid"), L"Lid", 0);
    AddPart(*crate, new Part(L"plank"), L"Side", 1);
    AddPart(*crate, new Part(L"plank"), nullptr, 2);
    AddPart(*crate, crate->MakeLeaf(new Part(L"handle"), false), L"Handle", 3);
    AddPart(*crate, new Part(L"nail"), L"Nail", 4);
    crate->HideOp(1, 1);
    crate->SetOpName(2, nullptr);  // a null name
    ComponentIterator* it = crate->MakeIterator();
    for (it->First(); !it->IsDone() && it->SubObjIndex() != 4; it->Next()) {}
    if (!it->IsDone()) crate->Remove(*it);  // the nail leaves a hole
    it->DeleteThis();
    const std::vector<std::string> saved = Describe(*crate);
    std::printf("a crate as saved:\n");
    for (const std::string& line : saved) std::printf("%s\n", line.c_str());

    const std::string path = "composite_example.scene";
    WStr message;
    if (SceneFile::SaveFile(scene, path.c_str(), &message) != IO_OK) {
        std::printf("saving failed: %ls\n", message.data());
        return;
    }
    Scene loaded;
    if (SceneFile::LoadFile(path.c_str(), loaded, &message) != IO_OK) {
        std::printf("loading failed: %ls\n", message.data());
        return;
    }
    std::remove(path.c_str());
    auto* copy = dynamic_cast<Crate*>(loaded.FindNode(L"Crate")->GetObjectRef());
    const std::vector<std::string> back = copy ? Describe(*copy) : std::vector<std::string>();
    std::printf("the crate loaded from %s:\n", path.c_str());
    for (const std::string& line : back) std::printf("%s\n", line.c_str());
    std::printf("the loaded crate %s the saved one\n", back == saved ? "matches" : "DOES NOT match");
    theHold.Reset();
}

}  // namespace

int main(int argc, char** argv) {
    auto* block = new Vehicle();
    WStr nodeName;
    block->InitNodeName(nodeName);
    std::printf("a new %ls\n", nodeName.data());

    block->AddPart(L"Wheel", Wheel(), Point3(0, 0, 0));
    block->AddPart(L"Axle", CreateBoxObject(0.2f, 2.0f, 0.2f), Point3(1, 0, 0));
    block->AddPart(L"Body", CreateBoxObject(3.0f, 2.0f, 1.0f), Point3(0, 2, 1));
    block->AddPart(L"Seat", CreateBoxObject(0.5f, 0.5f, 0.5f), Point3(0, 2, 2));
    block->AddPart(L"Outline", CreateRectangleShape(3.0f, 2.0f), Point3(0, 2, 0));
    std::printf("%d columns, %d references\n", block->NumRefCols(), block->NumRefs());

    // Removing component 1 leaves a hole: walks skip it and the other
    // components keep their numbers.
    ComponentIterator* axle = block->MakeIterator();
    for (axle->First(); !axle->IsDone() && axle->SubObjIndex() != 1; axle->Next()) {}
    if (!axle->IsDone()) block->Remove(*axle);
    axle->DeleteThis();
    Walk(*block, block->MakeIterator(), "forwards");
    Walk(*block, block->MakeReverseIterator(), "backwards");
    PrintAsOneObject(*block, "the vehicle");

    // A composite of shapes only counts as a shape, and converts through a
    // spline shape: its mesh is the caps of its outlines.
    auto* plan = new Vehicle();
    plan->AddPart(L"Floor", CreateRectangleShape(4.0f, 3.0f), Point3(0, 0, 0));
    plan->AddPart(L"Column", CreateCircleShape(0.3f), Point3(1, 1, 0));
    PrintAsOneObject(*plan, "the plan");

    // The composite's references own the components: they go with it.
    block->DeleteThis();
    plan->DeleteThis();

    SceneExample();
    FileExample();
    DrawPicture(argc > 1 ? argv[1] : "composite.svg", argc > 2 ? argv[2] : nullptr);
    return 0;
}
