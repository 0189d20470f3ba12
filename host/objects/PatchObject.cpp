#include "host/objects/PatchObject.h"

#include "host/geometry/Mesh.h"
#include "host/refs/ClassDesc.h"

namespace {

class PatchObjectClassDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return new PatchObject(); }
    const wchar_t* ClassName() override { return L"Patch Mesh"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return patchObjectClassID; }
};

PatchObjectClassDesc descriptor;

struct Registration {
    Registration() { ClassDirectory::Get().Register(&descriptor); }
} registration;

}  // namespace

PatchObject::PatchObject() = default;
PatchObject::~PatchObject() = default;

Class_ID PatchObject::ClassID() { return patchObjectClassID; }
BOOL PatchObject::IsSubClassOf(Class_ID classID) { return classID == patchObjectClassID || MeshedObject::IsSubClassOf(classID); }
void PatchObject::GetClassName(WStr& s) const { s = L"PatchObject"; }
const wchar_t* PatchObject::GetObjectName() { return L"Patch"; }

unsigned long long PatchObject::DataVersion() const { return patch.Version(); }
void PatchObject::BuildTriMesh(Mesh& mesh) const { patch.ComputeMesh(mesh); }

ReferenceTarget* PatchObject::Clone(RemapDir& remap) {
    auto* clone = new PatchObject();
    clone->patch = patch;
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) clone->SetChannelValidity(c, ChannelValidity(0, c));
    BaseClone(this, clone, remap);
    return clone;
}

ClassDesc* GetPatchObjectDescriptor() { return &descriptor; }
