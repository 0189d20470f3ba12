// An example plug-in: it builds a composite of boxes, a circle extruded into
// a wheel and an outline, leaves a hole by dropping one component's
// controller, walks the components forwards and backwards, and prints what
// the host sees of the composite as one object: its combined mesh, its
// classification and what it converts to.
#include "component/ComponentIterator.h"
#include "host/Control.h"
#include "host/DerivedObject.h"
#include "host/ExtrudeModifier.h"
#include "host/Primitives.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdio>

namespace {

// A plug-in's composite: it derives from SimpleComposite to fill it.
class Vehicle : public SimpleComposite {
public:
    void AddPart(const wchar_t* name, Object* object, const Point3& at) {
        // Component i is column i: its object is flat reference 1 + 2i, its
        // controller 2 + 2i, and its name entry i.
        const int i = NumRefCols();
        ReplaceReference(1 + 2 * i, object);
        ReplaceReference(2 + 2 * i, new FixedMatrix3Control(TransMatrix(at)));
        componentNames.AddName(name);
    }
    // Tells the composite that its components changed, as the host does
    // when they change through the scene.
    void Changed() { Invalidate(PART_ALL); }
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

}  // namespace

int main() {
    auto* block = new Vehicle();
    WStr nodeName;
    block->InitNodeName(nodeName);
    std::printf("a new %ls\n", nodeName.data());

    // A wheel: a circle shape with an extrusion on top, so a mesh.
    auto* wheel = new DerivedObject(CreateCircleShape(0.5f));
    wheel->AddModifier(new ExtrudeModifier(0.2f));
    block->AddPart(L"Wheel", wheel, Point3(0, 0, 0));
    block->AddPart(L"Axle", CreateBoxObject(0.2f, 2.0f, 0.2f), Point3(1, 0, 0));
    block->AddPart(L"Body", CreateBoxObject(3.0f, 2.0f, 1.0f), Point3(0, 2, 1));
    block->AddPart(L"Seat", CreateBoxObject(0.5f, 0.5f, 0.5f), Point3(0, 2, 2));
    block->AddPart(L"Outline", CreateRectangleShape(3.0f, 2.0f), Point3(0, 2, 0));
    std::printf("%d columns, %d references\n", block->NumRefCols(), block->NumRefs());

    // Dropping component 1's controller leaves a hole: walks skip it and the
    // other components keep their numbers.
    block->DeleteReference(1, 1);
    block->Changed();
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
    return 0;
}
