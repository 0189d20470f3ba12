// The host's patch object: an object that is its patch mesh. It shows, is
// hit and converts through its patches stepped into triangles
// (MeshedObject), so a patch mesh combines like a triangle mesh.
#pragma once

#include "host/geometry/PatchMesh.h"
#include "host/objects/MeshedObject.h"

class ClassDesc;

constexpr ULONG PATCHOBJ_CLASS_ID = 0x5ab1e021;
constexpr Class_ID patchObjectClassID(PATCHOBJ_CLASS_ID, 0);

// Class "PatchObject", object name "Patch". Its data, chunk 0x0610: int32
// steps, int32 control points, int32 patches; 3 floats a point; a patch 16
// uint32 point indices and uint16 material.
class HOST_API PatchObject : public MeshedObject {
public:
    PatchObject();
    ~PatchObject() override;

    PatchMesh& GetPatchMesh() { return patch; }

    PatchMesh patch;

protected:
    MeshedObject* CopyData() const override;
    void WriteData(tavlo::ByteWriter& out) const override;
    bool ReadData(tavlo::ByteReader& in) override;
    unsigned long long DataVersion() const override;
    void BuildTriMesh(Mesh& mesh) const override;
};

// The class descriptor of patch objects (registered with the ClassDirectory).
HOST_API ClassDesc* GetPatchObjectDescriptor();
