/*
 * Makes the triangle-mesh object known to the host and answers for its identity, mapping,
 * conversion and copying. Static initialisation enters the descriptor in the ClassDirectory and
 * the class among the collapse classes, after which a lookup by identifiers can create one. Ray,
 * mapping and render calls work directly on the mesh member.
 */
#include "host/objects/TriObject.h"

#include "host/objects/CollapseClasses.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/RemapDir.h"

namespace {

class TriObjectClassDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return new TriObject(); }
    const wchar_t* ClassName() override { return L"Triangle Mesh"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return triObjectClassID; }
};

// Defined before the registration because statics in one source file are constructed in order, and
// the directory keeps this pointer without owning it.
TriObjectClassDesc triObjectDesc;

struct Registration {
    Registration() {
        ClassDirectory::Get().Register(&triObjectDesc);
        RegisterCollapseClass(CollapseKind::Mesh, triObjectClassID);
    }
} registration;

}  // namespace

TriObject::TriObject() = default;
TriObject::~TriObject() = default;

Class_ID TriObject::ClassID() { return triObjectClassID; }
BOOL TriObject::IsSubClassOf(Class_ID classID) {
    return classID == triObjectClassID || GeomObject::IsSubClassOf(classID);
}
void TriObject::GetClassName(WStr& s) const { s = L"TriObject"; }
const wchar_t* TriObject::GetObjectName() { return L"Mesh"; }

int TriObject::IntersectRay(TimeValue, Ray& ray, float& at, Point3& norm) { return mesh.IntersectRay(ray, at, norm); }

int TriObject::HasUVW() { return mesh.mapSupport() ? 1 : 0; }
int TriObject::IsMappable() { return 1; }

void TriObject::ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip,
                            int swapUV, const Matrix3& tm, int channel) {
    // A call for channel 2, say, returns here with the mesh untouched and no message sent.
    if (channel != 1) return;
    mesh.ApplyUVWMap(type, utile, vtile, wtile, uflip, vflip, wflip, swapUV, tm);
    NotifyDependents(FOREVER, PART_TEXMAP, REFMSG_CHANGE);
}

int TriObject::CanConvertToType(Class_ID obtype) { return CanConvertTriObject(obtype); }

// The result is this object itself, not a copy, so a caller must compare the two before deleting
// it.
Object* TriObject::ConvertToType(TimeValue, Class_ID obtype) { return obtype == triObjectClassID ? this : nullptr; }

Mesh* TriObject::GetRenderMesh(TimeValue, INode*, View&, BOOL& needDelete) {
    // The mesh is a member, so a caller that freed it would corrupt the object.
    needDelete = 0;
    return &mesh;
}

ReferenceTarget* TriObject::Clone(RemapDir& remap) {
    auto* clone = new TriObject();
    clone->mesh = mesh;
    // The validity intervals belong to the object, not the mesh, so they are copied channel by
    // channel, as read at time 0.
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) clone->SetChannelValidity(c, ChannelValidity(0, c));
    BaseClone(this, clone, remap);
    return clone;
}

TriObject* CreateNewTriObject() { return new TriObject(); }

int CanConvertTriObject(Class_ID obtype) { return obtype == triObjectClassID ? 1 : 0; }

ClassDesc* GetTriObjectDescriptor() { return &triObjectDesc; }
