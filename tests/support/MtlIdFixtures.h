// Shared helpers for the material-ID tests: an object that reports and takes
// its IDs itself, meshes and other host objects carrying given IDs, and the
// IDs read back from meshes and composites.
#pragma once

#include "host/geometry/Mesh.h"
#include "host/objects/IObjectMtlIDs.h"
#include "host/objects/Object.h"

#include <initializer_list>
#include <set>

class LinearShape;
class PatchObject;
class PolyObject;
class SimpleComposite;
class SplineShape;
class TriObject;

using IdSet = std::set<unsigned short>;

// An object of no geometry kind that keeps a set of IDs and answers
// I_OBJECT_MTLIDS: it reports its IDs (false when it has none) and, given
// one, keeps only that one and tells its dependents.
class SelfReportingObject : public GeomObject, public IObjectMtlIDs {
public:
    explicit SelfReportingObject(IdSet initial = {}) : ids(std::move(initial)) {}
    void* GetInterface(ULONG id) override;
    bool ReportMtlIDs(MtlIdCollector& collector) override;
    void TakeMtlID(unsigned short id) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    IdSet ids;
    int taken = 0;
};

// One triangle a face, face i with ids[i], each triangle beside the last.
TriObject* MeshWithIDs(std::initializer_list<MtlID> ids);
// A polygon mesh of one quad and one triangle with the two IDs.
PolyObject* PolyWithIDs(MtlID quad, MtlID triangle);
// A flat patch mesh of two patches side by side with the two IDs.
PatchObject* PatchWithIDs(MtlID first, MtlID second);
// A closed square of four segments with the four IDs.
LinearShape* SquareWithIDs(MtlID a, MtlID b, MtlID c, MtlID d);
// A closed square spline of four segments with the four IDs.
SplineShape* SplineWithIDs(MtlID a, MtlID b, MtlID c, MtlID d);

IdSet FaceIDs(const Mesh& mesh);
// The IDs on the faces of the composite's combined mesh at time 0.
IdSet CombinedIDs(SimpleComposite& composite);
// The IDs of what obj yields at time 0, converted to a triangle mesh.
IdSet EvaluatedIDs(Object* obj);
