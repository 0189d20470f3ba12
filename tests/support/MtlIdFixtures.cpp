/*
 * Builds small host objects whose faces, patches or segments carry material IDs picked by a test,
 * and reads IDs back as sets. The builders hand over raw pointers to new objects and keep no hold
 * on them. Both CombinedIDs and EvaluatedIDs end in FaceIDs, so a result tells which IDs occur but
 * not on how many faces or in what order.
 */
#include "support/MtlIdFixtures.h"

#include "host/geometry/BezierShape.h"
#include "host/objects/LinearShape.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/RemapDir.h"
#include "simplecomposite/SimpleComposite.h"

void* SelfReportingObject::GetInterface(ULONG id) {
    // The object has two bases, and the caller gets a bare void*. The cast picks the IObjectMtlIDs
    // part first; returning this itself could hand out the address of another base.
    if (id == I_OBJECT_MTLIDS) return static_cast<IObjectMtlIDs*>(this);
    return GeomObject::GetInterface(id);
}

bool SelfReportingObject::ReportMtlIDs(MtlIdCollector& collector) {
    for (unsigned short id : ids) collector.AddID(id);
    return !ids.empty();
}

void SelfReportingObject::TakeMtlID(unsigned short id) {
    ids = {id};
    ++taken;
    // Sent after ids has changed, so a dependent that asks for the IDs while handling the message
    // already sees the new one.
    NotifyDependents(FOREVER, PART_TOPO, REFMSG_CHANGE);
}

ReferenceTarget* SelfReportingObject::Clone(RemapDir& remap) {
    auto* clone = new SelfReportingObject(ids);
    BaseClone(this, clone, remap);
    return clone;
}

// Faces share no vertices: face 2 uses vertices 6, 7 and 8 and starts at x = 4. An empty list
// gives a mesh without faces.
TriObject* MeshWithIDs(std::initializer_list<MtlID> ids) {
    TriObject* tri = CreateNewTriObject();
    Mesh& mesh = tri->GetMesh();
    const int n = static_cast<int>(ids.size());
    mesh.setNumVerts(3 * n);
    mesh.setNumFaces(n);
    int f = 0;
    for (MtlID id : ids) {
        const auto x = static_cast<float>(2 * f);
        mesh.setVert(3 * f, Point3(x, 0, 0));
        mesh.setVert(3 * f + 1, Point3(x + 1, 0, 0));
        mesh.setVert(3 * f + 2, Point3(x, 1, 0));
        const auto v = static_cast<std::uint32_t>(3 * f);
        mesh.setFaceVerts(f, v, v + 1, v + 2);
        mesh.setFaceMtlIndex(f++, id);
    }
    return tri;
}

PolyObject* PolyWithIDs(MtlID quad, MtlID triangle) {
    auto* poly = new PolyObject();
    PolyMesh& mm = poly->GetMesh();
    for (const Point3& p : {Point3(0, 0, 0), Point3(1, 0, 0), Point3(1, 1, 0), Point3(0, 1, 0), Point3(2, 0, 0)})
        mm.NewVert(p);
    mm.NewFace({0, 1, 2, 3}, quad);
    // Shares edge 1-2 with the quad and runs it the other way, from 2 to 1, so both faces are
    // wound alike.
    mm.NewFace({1, 4, 2}, triangle);
    return poly;
}

PatchObject* PatchWithIDs(MtlID first, MtlID second) {
    auto* object = new PatchObject();
    PatchMesh& patch = object->GetPatchMesh();
    // A 4 x 7 grid of points; the patches share the middle column.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 7; ++col) patch.AddVert(Point3(static_cast<float>(col), static_cast<float>(row), 0));
    for (int p = 0; p < 2; ++p) {
        // Seven points a row, with patch 1 starting three columns on: in row 2, column 3 of patch
        // 0 and column 0 of patch 1 both give index 17.
        std::array<std::uint32_t, 16> cp{};
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                cp[static_cast<std::size_t>(row * 4 + col)] = static_cast<std::uint32_t>(row * 7 + p * 3 + col);
        patch.AddPatch(cp, p == 0 ? first : second);
    }
    patch.SetMeshSteps(2);
    return object;
}

LinearShape* SquareWithIDs(MtlID a, MtlID b, MtlID c, MtlID d) {
    auto* shape = new LinearShape();
    PolyLine& line = shape->GetShape().NewLine();
    line.Append(PolyPt(Point3(0, 0, 0), a));
    line.Append(PolyPt(Point3(1, 0, 0), b));
    line.Append(PolyPt(Point3(1, 1, 0), c));
    line.Append(PolyPt(Point3(0, 1, 0), d));
    // Four points make three segments; closing adds the fourth, from the last point back to the
    // first.
    line.Close();
    return shape;
}

SplineShape* SplineWithIDs(MtlID a, MtlID b, MtlID c, MtlID d) {
    auto* shape = new SplineShape();
    Spline3D* spline = shape->GetShape().NewSpline();
    spline->AddKnot(SplineKnot::Corner(Point3(0, 0, 0), a));
    spline->AddKnot(SplineKnot::Corner(Point3(1, 0, 0), b));
    spline->AddKnot(SplineKnot::Corner(Point3(1, 1, 0), c));
    spline->AddKnot(SplineKnot::Corner(Point3(0, 1, 0), d));
    spline->SetClosed(true);
    return shape;
}

IdSet FaceIDs(const Mesh& mesh) {
    IdSet ids;
    for (int f = 0; f < mesh.getNumFaces(); ++f) ids.insert(mesh.getFaceMtlIndex(f));
    return ids;
}

IdSet CombinedIDs(SimpleComposite& composite) {
    Mesh mesh;
    composite.CombineComponentMeshes(0, mesh);
    return FaceIDs(mesh);
}

IdSet EvaluatedIDs(Object* obj) {
    Object* result = obj->Eval(0).obj;
    if (!result) return {};
    Object* tri = result->ConvertToType(0, triObjectClassID);
    auto* mesh = dynamic_cast<TriObject*>(tri);
    IdSet ids = mesh ? FaceIDs(mesh->GetMesh()) : IdSet();
    // The conversion may answer the evaluated object itself, which is not ours to delete. A
    // separate result is deleted once its IDs are copied out; a failed conversion leaves the set
    // empty.
    if (tri && tri != result) tri->DeleteMe();
    return ids;
}
