#include "host/objects/PolyObject.h"

#include "host/geometry/Mesh.h"
#include "host/refs/ClassDesc.h"

namespace {

class PolyObjectClassDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return new PolyObject(); }
    const wchar_t* ClassName() override { return L"Polygon Mesh"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return polyObjectClassID; }
};

PolyObjectClassDesc descriptor;

struct Registration {
    Registration() { ClassDirectory::Get().Register(&descriptor); }
} registration;

}  // namespace

PolyObject::PolyObject() = default;
PolyObject::~PolyObject() = default;

Class_ID PolyObject::ClassID() { return polyObjectClassID; }
BOOL PolyObject::IsSubClassOf(Class_ID classID) { return classID == polyObjectClassID || MeshedObject::IsSubClassOf(classID); }
void PolyObject::GetClassName(WStr& s) const { s = L"PolyObject"; }
const wchar_t* PolyObject::GetObjectName() { return L"Poly"; }

unsigned long long PolyObject::DataVersion() const { return mm.Version(); }
void PolyObject::BuildTriMesh(Mesh& mesh) const { mm.OutToTri(mesh); }

ReferenceTarget* PolyObject::Clone(RemapDir& remap) {
    auto* clone = new PolyObject();
    clone->mm = mm;
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) clone->SetChannelValidity(c, ChannelValidity(0, c));
    BaseClone(this, clone, remap);
    return clone;
}

ClassDesc* GetPolyObjectDescriptor() { return &descriptor; }
