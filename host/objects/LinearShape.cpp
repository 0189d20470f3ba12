#include "host/objects/LinearShape.h"

#include "host/geometry/ShapeMeshing.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/RemapDir.h"

namespace {

class LinearShapeClassDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return new LinearShape(); }
    const wchar_t* ClassName() override { return L"Linear Shape"; }
    SClass_ID SuperClassID() override { return SHAPE_CLASS_ID; }
    Class_ID ClassID() override { return linearShapeClassID; }
};

LinearShapeClassDesc descriptor;

struct Registration {
    Registration() { ClassDirectory::Get().Register(&descriptor); }
} registration;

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

int LinearShape::CanConvertToType(Class_ID obtype) {
    return obtype == linearShapeClassID || obtype == splineShapeClassID || obtype == triObjectClassID ? 1 : 0;
}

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
        for (int k = 0; k < line.numPts(); ++k) s->AddKnot(SplineKnot::Corner(line.GetPt(k).p, line.GetPt(k).matID));
        s->SetClosed(line.IsClosed());
    }
    CopyValidity(*this, *spline, t);
    return spline;
}

Mesh* LinearShape::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    auto* mesh = new Mesh();
    BuildCapMesh(shape, *mesh);
    needDelete = 1;
    return mesh;
}

ReferenceTarget* LinearShape::Clone(RemapDir& remap) {
    auto* clone = new LinearShape();
    clone->shape = shape;
    clone->CopyBaseData(*this);
    if (GetRenderParams()) clone->ReplaceReference(0, remap.CloneRef(GetRenderParams()));
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) clone->SetChannelValidity(c, ChannelValidity(0, c));
    BaseClone(this, clone, remap);
    return clone;
}

ClassDesc* GetLinearShapeDescriptor() { return &descriptor; }
