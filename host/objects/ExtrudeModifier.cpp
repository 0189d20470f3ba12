/*
 * Replaces a spline shape in the object state by a new mesh object. ModifyObject flattens the
 * splines into lines, and BuildExtrudeMesh appends a wall and the wanted caps for each line to one
 * mesh. The modifier does not delete the shape it was given: DerivedObject::Eval does that when
 * the pipeline made it.
 */
#include "host/objects/ExtrudeModifier.h"

#include "host/geometry/QuadStrip.h"
#include "host/geometry/ShapeMeshing.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/RemapDir.h"

#include <cstdint>
#include <utility>

using tavlo::AppendCap;
using tavlo::SetQuadStripFaces;

namespace {

// Appends after what the mesh already holds. Four points on a mesh of 10 vertices put the lower
// line at 10 to 13 and the lifted one at 14 to 17.
void AppendWall(const PolyLine& line, const Point3& lift, bool flip, Mesh& mesh) {
    const int m = line.numPts();
    if (m < 2) return;
    const int base = mesh.getNumVerts();
    mesh.setNumVerts(base + 2 * m);
    for (int i = 0; i < m; ++i) {
        mesh.setVert(base + i, line.GetPt(i).p);
        mesh.setVert(base + m + i, line.GetPt(i).p + lift);
    }
    const int f = mesh.getNumFaces();
    mesh.setNumFaces(f + 2 * line.Segments());
    // The line below, the lifted line above; a closed line's last quad wraps.
    SetQuadStripFaces(mesh, f, base, base + m, line.Segments(), m, flip,
                      [&line](int i) { return line.GetPt(i).matID; });
}

}  // namespace

ExtrudeModifier::ExtrudeModifier(float amount, bool capStart, bool capEnd)
    : amount_(amount), capStart_(capStart), capEnd_(capEnd) {}

Class_ID ExtrudeModifier::ClassID() { return extrudeModifierClassID; }
void ExtrudeModifier::GetClassName(WStr& s) const { s = L"Extrude"; }
Class_ID ExtrudeModifier::InputType() { return splineShapeClassID; }

void ExtrudeModifier::ModifyObject(TimeValue, ObjectState& os) {
    auto* shape = dynamic_cast<SplineShape*>(os.obj);
    if (!shape) return;
    PolyShape lines;
    shape->shape.MakePolyShape(lines, -1, true);
    TriObject* tri = CreateNewTriObject();
    try {
        BuildExtrudeMesh(lines, amount_, capStart_, capEnd_, tri->mesh);
    } catch (...) {
        tri->DeleteMe();  // nothing refers to it yet
        throw;
    }
    os.obj = tri;
}

ReferenceTarget* ExtrudeModifier::Clone(RemapDir& remap) {
    auto* clone = new ExtrudeModifier(amount_, capStart_, capEnd_);
    BaseClone(this, clone, remap);
    return clone;
}

void ExtrudeModifier::SetAmount(float amount) {
    amount_ = amount;
    // The change message makes a derived object holding this modifier drop its cached result.
    NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
}

void BuildExtrudeMesh(const PolyShape& shape, float amount, bool capStart, bool capEnd, Mesh& mesh) {
    mesh.Clear();
    const Point3 lift(0, 0, amount);
    for (int i = 0; i < shape.numLines(); ++i) {
        const PolyLine& line = shape.GetLine(i);
        // An outline running clockwise seen along the extrusion would face inward.
        const float facing = DotProd(line.OutlineNormal(), lift);
        // The two caps look opposite ways, so their flip tests are opposite. For a normal of (0,
        // 0, 1) and an amount of 2, facing is 2: only the start cap is flipped. An amount of -2
        // flips the wall and the end cap instead.
        AppendWall(line, lift, facing < 0.0f, mesh);
        if (capStart) AppendCap(line, mesh, Point3(), facing > 0.0f);
        if (capEnd) AppendCap(line, mesh, lift, facing < 0.0f);
    }
}
