// An example plug-in giving material IDs to a composite's components. It
// builds a composite of a box mesh, a polygon mesh, a patch and a linear
// shape, prints the IDs they use and those of the composite's combined mesh,
// then gives the selected components one ID and the others another through
// the composite's material-ID interface, and prints both again with what
// became of each component's object (a pipeline with a material modifier).
#include "host/geometry/Mesh.h"
#include "host/objects/DerivedObject.h"
#include "host/objects/LinearShape.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/Primitives.h"
#include "host/scene/Control.h"
#include "materialids/ICompositeSubMtlAPI.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdio>
#include <set>

namespace {

// A plug-in's composite: it derives from SimpleComposite to fill it.
class Assembly : public SimpleComposite {
public:
    void AddPart(const wchar_t* name, Object* object, float x) {
        const int i = NumRefCols();
        ReplaceReference(1 + 2 * i, object);
        ReplaceReference(2 + 2 * i, new FixedMatrix3Control(TransMatrix(Point3(x, 0, 0))));
        componentNames.AddName(name);
    }
    Object* Part(int i) { return static_cast<Object*>(GetReference(1 + 2 * i)); }
};

PolyObject* Slab() {
    auto* poly = new PolyObject();
    PolyMesh& mm = poly->GetMesh();
    for (const Point3& p : {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0), Point3(0.5f, 1.5f, 0)})
        mm.NewVert(p);
    mm.NewFace({0, 1, 2, 3}, 8);
    mm.NewFace({3, 2, 4}, 9);
    return poly;
}

PatchObject* Sheet() {
    auto* object = new PatchObject();
    PatchMesh& patch = object->GetPatchMesh();
    std::array<std::uint32_t, 16> cp{};
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const float bulge = (row == 1 || row == 2) && (col == 1 || col == 2) ? 0.5f : 0.0f;
            cp[static_cast<std::size_t>(row * 4 + col)] = static_cast<std::uint32_t>(
                patch.AddVert(Point3(static_cast<float>(col) / 3, static_cast<float>(row) / 3, bulge)));
        }
    }
    patch.AddPatch(cp, 11);
    return object;
}

LinearShape* Outline() {
    auto* shape = new LinearShape();
    PolyLine& line = shape->GetShape().NewLine();
    line.Append(PolyPt(Point3(0, 0, 0), 12));
    line.Append(PolyPt(Point3(1, 0, 0), 13));
    line.Append(PolyPt(Point3(0.5f, 1, 0), 14));
    line.Close();
    return shape;
}

void PrintSet(const char* title, const std::set<unsigned short>& ids) {
    std::printf("%s {", title);
    const char* sep = "";
    for (unsigned short id : ids) {
        std::printf("%s%u", sep, static_cast<unsigned>(id));
        sep = ", ";
    }
    std::printf("}\n");
}

void Report(Assembly& assembly) {
    ICompositeSubMtlAPI& ids = *static_cast<ICompositeSubMtlAPI*>(assembly.GetInterface(I_COMPOSITE_SUBMTL));
    std::set<unsigned short> used;
    bool incomplete = false;
    ids.GetMtlIDSet(nullptr, MTLID_FILTER_ALL, used, incomplete);
    PrintSet("  composite's ID set: ", used);
    Mesh combined;
    assembly.CombineComponentMeshes(0, combined);
    std::set<unsigned short> faces;
    for (int f = 0; f < combined.getNumFaces(); ++f) faces.insert(combined.getFaceMtlIndex(f));
    PrintSet("  combined mesh IDs:  ", faces);
    std::printf("  largest ID %d, next ID to offer %u\n", ids.GetMaxMtlID(nullptr),
                static_cast<unsigned>(ids.GetNextAvailMtlID(nullptr)));
}

}  // namespace

int main() {
    auto* assembly = new Assembly();
    assembly->AddPart(L"Box", CreateBoxObject(1, 1, 1), 0);
    assembly->AddPart(L"Slab", Slab(), 2);
    assembly->AddPart(L"Sheet", Sheet(), 4);
    assembly->AddPart(L"Outline", Outline(), 6);
    std::printf("Before:\n");
    Report(*assembly);

    // The selected components (Box and Sheet) get ID 3, the others ID 7.
    ICompositeSubMtlAPI& ids = *static_cast<ICompositeSubMtlAPI*>(assembly->GetInterface(I_COMPOSITE_SUBMTL));
    assembly->SelectOp(0, 1);
    assembly->SelectOp(2, 1);
    ids.SetSelFaceMtlID(nullptr, 3, 0);
    assembly->ClearSelection();
    assembly->SelectOp(1, 1);
    assembly->SelectOp(3, 1);
    ids.SetSelFaceMtlID(nullptr, 7, 0);
    assembly->ClearSelection();

    std::printf("After giving Box and Sheet ID 3, Slab and Outline ID 7:\n");
    Report(*assembly);
    for (int i = 0; i < assembly->NumRefCols(); ++i) {
        auto* pipeline = dynamic_cast<DerivedObject*>(assembly->Part(i));
        std::printf("  %-8ls now %ls over %ls with %d modifier(s)\n", assembly->GetOpName(i).data(),
                    pipeline ? L"a pipeline" : L"itself", pipeline ? pipeline->GetObjRef()->GetObjectName() : L"-",
                    pipeline ? pipeline->NumModifiers() : 0);
    }
    assembly->DeleteThis();
    return 0;
}
