/*
 * Supplies the base class MeshedObject with what is particular to a patch mesh: its version, its
 * triangles, a copy of it and its stored form. A static registration enters the class descriptor
 * in the ClassDirectory, and the descriptor creates the objects. WriteData and ReadData mirror
 * each other field by field, so a change of order or width in one has to be made in the other.
 */
#include "host/objects/PatchObject.h"

#include "host/foundation/ByteReader.h"
#include "host/foundation/ByteWriter.h"
#include "host/geometry/Mesh.h"
#include "host/refs/ClassDesc.h"

#include <array>
#include <cstdint>

using tavlo::ByteReader;
using tavlo::ByteWriter;

namespace {

const MeshedObject::Kind kPatchKind{patchObjectClassID, L"PatchObject", L"Patch", 0x0610,
                                    L"a patch mesh's data is damaged"};

class PatchObjectClassDesc : public ClassDesc {
public:
    void* Create(BOOL) override { return new PatchObject(); }
    const wchar_t* ClassName() override { return L"Patch Mesh"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return patchObjectClassID; }
};

// Defined ahead of registration, because statics of one file are initialised in order of
// definition and the registration passes on this address.
PatchObjectClassDesc descriptor;

struct Registration {
    Registration() { ClassDirectory::Get().Register(&descriptor); }
} registration;

}  // namespace

PatchObject::PatchObject() : MeshedObject(kPatchKind) {}
PatchObject::~PatchObject() = default;

unsigned long long PatchObject::DataVersion() const { return patch.Version(); }
void PatchObject::BuildTriMesh(Mesh& mesh) const { patch.ComputeMesh(mesh); }

MeshedObject* PatchObject::CopyData() const {
    auto* copy = new PatchObject();
    copy->patch = patch;
    return copy;
}

// The counts come first so that ReadData can check them before it loops. With 16 points and one
// patch the data takes 12 + 16 * 12 + 66 = 270 bytes.
void PatchObject::WriteData(ByteWriter& out) const {
    out.Put(static_cast<std::int32_t>(patch.GetMeshSteps()));
    out.Put(static_cast<std::int32_t>(patch.getNumVerts()));
    out.Put(static_cast<std::int32_t>(patch.getNumPatches()));
    for (int v = 0; v < patch.getNumVerts(); ++v) {
        out.Put(patch.getVert(v).x);
        out.Put(patch.getVert(v).y);
        out.Put(patch.getVert(v).z);
    }
    for (int p = 0; p < patch.getNumPatches(); ++p) {
        for (std::uint32_t v : patch.getPatch(p).cp) out.Put(v);
        out.Put(patch.getPatch(p).mtlID);
    }
}

// Fills a local mesh and assigns it only at the end, so a failed read leaves patch as it was.
bool PatchObject::ReadData(ByteReader& in) {
    constexpr std::size_t kVertSize = 12, kPatchSize = 16 * 4 + 2;
    std::int32_t steps = 0, verts = 0, patches = 0;
    if (!in.Get(steps) || !in.Get(verts) || !in.Get(patches) || !in.Fits(verts, kVertSize)) return false;
    PatchMesh mesh;
    mesh.SetMeshSteps(steps);
    for (std::int32_t v = 0; v < verts; ++v) {
        Point3 p;
        if (!in.Get(p.x) || !in.Get(p.y) || !in.Get(p.z)) return false;
        mesh.AddVert(p);
    }
    if (!in.Fits(patches, kPatchSize)) return false;
    for (std::int32_t p = 0; p < patches; ++p) {
        std::array<std::uint32_t, 16> cp{};
        MtlID material = 0;
        for (std::uint32_t& v : cp)
            if (!in.Get(v)) return false;
        // One refused patch fails the whole read.
        if (!in.Get(material) || mesh.AddPatch(cp, material) < 0) return false;
    }
    patch = mesh;
    return true;
}

ClassDesc* GetPatchObjectDescriptor() { return &descriptor; }
