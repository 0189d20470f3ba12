/*
 * Supplies the base class MeshedObject with what is particular to a polygon mesh: its version, its
 * triangulation, a copy of it and its stored form. The class descriptor is registered during
 * static initialisation and creates the objects. Faces vary in size, so each is stored with its
 * own degree, and ReadData has to take the fields in exactly the order WriteData puts them.
 */
#include "host/objects/PolyObject.h"

#include "host/foundation/ByteReader.h"
#include "host/foundation/ByteWriter.h"
#include "host/geometry/Mesh.h"
#include "host/refs/ClassDesc.h"

#include <cstdint>
#include <vector>

using tavlo::ByteReader;
using tavlo::ByteWriter;

namespace {

const MeshedObject::Kind kPolyKind{polyObjectClassID, L"PolyObject", L"Poly", 0x0600,
                                   L"a polygon mesh's data is damaged"};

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

PolyObject::PolyObject() : MeshedObject(kPolyKind) {}
PolyObject::~PolyObject() = default;

// Passes on the mesh's own version, so the object keeps no change count beside it.
unsigned long long PolyObject::DataVersion() const { return mm.Version(); }
void PolyObject::BuildTriMesh(Mesh& mesh) const { mm.OutToTri(mesh); }

MeshedObject* PolyObject::CopyData() const {
    auto* copy = new PolyObject();
    copy->mm = mm;
    return copy;
}

// A box of 8 vertices and 6 four-sided faces takes 8 + 8 * 12 + 6 * (6 + 4 * 4) = 236 bytes.
void PolyObject::WriteData(ByteWriter& out) const {
    out.Put(static_cast<std::int32_t>(mm.numv()));
    out.Put(static_cast<std::int32_t>(mm.numf()));
    for (int v = 0; v < mm.numv(); ++v) {
        out.Put(mm.P(v).x);
        out.Put(mm.P(v).y);
        out.Put(mm.P(v).z);
    }
    for (int f = 0; f < mm.numf(); ++f) {
        const PolyFace& face = mm.F(f);
        out.Put(static_cast<std::int32_t>(face.vtx.size()));
        out.Put(face.material);
        for (std::uint32_t v : face.vtx) out.Put(v);
    }
}

bool PolyObject::ReadData(ByteReader& in) {
    // A face is counted at its smallest, a triangle: 4 bytes of degree, 2 of material and three
    // 4-byte indices, 18 in all. The check on the face count is therefore only a lower bound.
    constexpr std::size_t kVertSize = 12, kFaceSize = 6 + 3 * 4;
    std::int32_t verts = 0, faces = 0;
    if (!in.Get(verts) || !in.Get(faces) || !in.Fits(verts, kVertSize)) return false;
    PolyMesh mesh;
    for (std::int32_t v = 0; v < verts; ++v) {
        Point3 p;
        if (!in.Get(p.x) || !in.Get(p.y) || !in.Get(p.z)) return false;
        mesh.NewVert(p);
    }
    if (!in.Fits(faces, kFaceSize)) return false;
    for (std::int32_t f = 0; f < faces; ++f) {
        std::int32_t degree = 0;
        MtlID material = 0;
        // The real degree is checked here, before it sets the size of the vector.
        if (!in.Get(degree) || !in.Get(material) || !in.Fits(degree, 4)) return false;
        std::vector<std::uint32_t> vtx(static_cast<std::size_t>(degree));
        for (std::uint32_t& v : vtx)
            if (!in.Get(v)) return false;
        if (mesh.NewFace(vtx, material) < 0) return false;
    }
    // Reached only when everything was read, so damaged data leaves mm untouched.
    mm = mesh;
    return true;
}

ClassDesc* GetPolyObjectDescriptor() { return &descriptor; }
