/*
 * Holds a shape made of straight lines and turns it into other forms on request: a spline shape or
 * a triangle mesh object for the pipeline, or a plain mesh for rendering. Conversions build new
 * objects and leave this one unchanged. Save and Load keep the lines in one chunk after the base
 * class's data, and both must agree on its layout. A static registration enters the class in the
 * class directory, so that it can be created by its ID.
 */
#include "host/objects/LinearShape.h"

#include "host/foundation/ByteReader.h"
#include "host/foundation/ByteWriter.h"
#include "host/foundation/ISave.h"
#include "host/geometry/ShapeMeshing.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"

#include <cstdint>
#include "host/refs/RemapDir.h"

using tavlo::BuildCapMesh;
using tavlo::BuildTubeMesh;
using tavlo::ByteReader;
using tavlo::ByteWriter;
using tavlo::LoadChunks;

namespace {

class LinearShapeClassDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return new LinearShape(); }
    const wchar_t* ClassName() override { return L"Linear Shape"; }
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return linearShapeClassID; }
};

LinearShapeClassDesc descriptor;

// Must stay below descriptor: statics in one file are constructed in order, so the descriptor is
// complete when its address is registered.
struct Registration {
    Registration() { ClassDirectory::Get().Register(&descriptor); }
} registration;

// Gives a converted object the source's topology and geometry validity at t, so that a result
// derived from it does not outlive the source's.
void CopyValidity(Object& from, Object& to, TimeValue t) {
    to.SetChannelValidity(TOPO_CHAN_NUM, from.ChannelValidity(t, TOPO_CHAN_NUM));
    to.SetChannelValidity(GEOM_CHAN_NUM, from.ChannelValidity(t, GEOM_CHAN_NUM));
}

}  // namespace

LinearShape::LinearShape() = default;
LinearShape::~LinearShape() = default;

Class_ID LinearShape::ClassID() { return linearShapeClassID; }
BOOL LinearShape::IsSubClassOf(Class_ID classID) {
    return classID == linearShapeClassID || ShapeObject::IsSubClassOf(classID);
}
void LinearShape::GetClassName(WStr& s) const { s = L"LinearShape"; }
const wchar_t* LinearShape::GetObjectName() { return L"Linear Shape"; }

// Keep this list in step with ConvertToType, which returns null for a class it does not handle;
// DerivedObject::Eval asks here first.
int LinearShape::CanConvertToType(Class_ID obtype) {
    return obtype == linearShapeClassID || obtype == splineShapeClassID || obtype == triObjectClassID ? 1 : 0;
}

// Answers this object itself for its own class and a new one otherwise, so a caller must compare
// pointers before deleting the result, as DerivedObject::Eval does.
Object* LinearShape::ConvertToType(TimeValue t, Class_ID obtype) {
    if (obtype == linearShapeClassID) return this;
    if (obtype == triObjectClassID) {
        TriObject* tri = CreateNewTriObject();
        BuildCapMesh(shape, tri->mesh);
        CopyValidity(*this, *tri, t);
        return tri;
    }
    if (obtype != splineShapeClassID) return nullptr;
    auto* spline = new SplineShape();
    spline->CopyBaseData(*this);
    for (int i = 0; i < shape.numLines(); ++i) {
        const PolyLine& line = shape.GetLine(i);
        Spline3D* s = spline->shape.NewSpline();
        // Each point becomes a corner knot and keeps its material ID, so a line of five points
        // gives a spline of five knots.
        for (int k = 0; k < line.numPts(); ++k) s->AddKnot(SplineKnot::Corner(line.GetPt(k).p, line.GetPt(k).matID));
        s->SetClosed(line.IsClosed());
    }
    CopyValidity(*this, *spline, t);
    return spline;
}

Mesh* LinearShape::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    auto* mesh = new Mesh();
    if (IsRenderable()) {
        const ShapeRenderParams* params = GetRenderParams();
        BuildTubeMesh(shape, params->thickness, params->sides, *mesh);
    } else {
        BuildCapMesh(shape, *mesh);
    }
    // The mesh is new on each call, so the caller is told to delete it.
    needDelete = 1;
    return mesh;
}

ReferenceTarget* LinearShape::Clone(RemapDir& remap) {
    auto* clone = new LinearShape();
    clone->shape = shape;
    CloneShapeInto(*clone, remap);
    return clone;
}

namespace {
// Stored chunk id: never renumber.
constexpr USHORT kLinesChunk = 0x0620;
}  // namespace

IOResult LinearShape::Save(ISave* isave) {
    const IOResult res = ShapeObject::Save(isave);
    if (res != IO_OK) return res;
    ByteWriter out;
    // Layout: the line count, then for each line a closed flag, a point count and its points. A
    // point is three coordinates and a material ID, 14 bytes, so a single line of three points
    // takes 4 + 8 + 3 * 14 = 54 bytes.
    out.Put(static_cast<std::int32_t>(shape.numLines()));
    for (int i = 0; i < shape.numLines(); ++i) {
        const PolyLine& line = shape.GetLine(i);
        out.Put(static_cast<std::int32_t>(line.IsClosed() ? 1 : 0));
        out.Put(static_cast<std::int32_t>(line.numPts()));
        for (int k = 0; k < line.numPts(); ++k) {
            out.Put(line.GetPt(k).p.x);
            out.Put(line.GetPt(k).p.y);
            out.Put(line.GetPt(k).p.z);
            out.Put(line.GetPt(k).matID);
        }
    }
    return isave->WriteChunk(kLinesChunk, out.Data(), out.Size());
}

IOResult LinearShape::Load(ILoad* iload) {
    const IOResult res = ShapeObject::Load(iload);
    if (res != IO_OK) return res;
    return LoadChunks(*iload, kLinesChunk, L"a linear shape's data is damaged", [this](ByteReader& in) {
        // The sizes of a line's two leading numbers and of one point as Save writes them; change
        // them together with Save. They let a damaged count be refused before the loops trust it.
        constexpr std::size_t kLineSize = 8, kPointSize = 14;
        std::int32_t lines = 0;
        if (!in.Get(lines) || !in.Fits(lines, kLineSize)) return false;
        // Read into a local shape first, so that data which fails halfway leaves the present lines
        // untouched.
        PolyShape loaded;
        for (std::int32_t i = 0; i < lines; ++i) {
            std::int32_t closed = 0, points = 0;
            if (!in.Get(closed) || !in.Get(points) || !in.Fits(points, kPointSize)) return false;
            PolyLine& line = loaded.NewLine();
            for (std::int32_t k = 0; k < points; ++k) {
                PolyPt pt;
                if (!in.Get(pt.p.x) || !in.Get(pt.p.y) || !in.Get(pt.p.z) || !in.Get(pt.matID)) return false;
                line.Append(pt);
            }
            if (closed) line.Close();
        }
        shape = loaded;
        return true;
    });
}

ClassDesc* GetLinearShapeDescriptor() { return &descriptor; }
