// The host's polygon-mesh object: an object that is its polygon mesh. It
// shows, is hit and converts through the triangulation of its faces
// (MeshedObject), so a polygon mesh combines like a triangle mesh.
#pragma once

#include "host/geometry/PolyMesh.h"
#include "host/objects/MeshedObject.h"

class ClassDesc;

constexpr ULONG POLYOBJ_CLASS_ID = 0x5ab1e020;
constexpr Class_ID polyObjectClassID(POLYOBJ_CLASS_ID, 0);

// Class "PolyObject", object name "Poly". Its data, chunk 0x0600: int32
// vertices, int32 faces; 3 floats a vertex; a face int32 degree, uint16
// material, its vertex indices as uint32.
class HOST_API PolyObject : public MeshedObject {
public:
    PolyObject();
    ~PolyObject() override;

    PolyMesh& GetMesh() { return mm; }

    PolyMesh mm;

protected:
    MeshedObject* CopyData() const override;
    void WriteData(tavlo::ByteWriter& out) const override;
    bool ReadData(tavlo::ByteReader& in) override;
    unsigned long long DataVersion() const override;
    void BuildTriMesh(Mesh& mesh) const override;
};

// The class descriptor of polygon-mesh objects (registered with the ClassDirectory).
HOST_API ClassDesc* GetPolyObjectDescriptor();
