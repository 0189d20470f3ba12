#include "materialids/MtlIdProps.h"

#include "host/objects/IObjectMtlIDs.h"
#include "host/objects/Object.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "materialids/IdCollector.h"

#include <cassert>

MtlIdProps::MtlIdProps(Object* object) : obj(object), kind(Classify(object)) {}

MtlIdProps::~MtlIdProps() = default;

// The class tests also take subclasses, as the host's is-subclass-of test does.
int MtlIdProps::Classify(Object* object) {
    if (!object) return kOther;
    if (dynamic_cast<TriObject*>(object)) return kTriMesh;
    if (dynamic_cast<SplineShape*>(object)) return kSplineShape;
    return object->GetInterface(I_OBJECT_MTLIDS) ? kReportsItself : kOther;
}

bool MtlIdProps::CollectMtlIDs(std::set<unsigned short>& ids, bool evaluate) {
    assert(!evaluate && "reading through an evaluation is not offered yet");
    (void)evaluate;
    if (!obj) return false;
    switch (kind) {
        case kTriMesh: {
            const Mesh& mesh = static_cast<TriObject*>(obj)->GetMesh();
            for (int f = 0; f < mesh.getNumFaces(); ++f) ids.insert(mesh.getFaceMtlIndex(f));
            return mesh.getNumFaces() > 0;
        }
        case kSplineShape: {
            const BezierShape& shape = static_cast<SplineShape*>(obj)->GetShape();
            bool found = false;
            for (int i = 0; i < shape.SplineCount(); ++i) {
                const Spline3D* spline = shape.GetSpline(i);
                for (int seg = 0; seg < spline->Segments(); ++seg) ids.insert(spline->GetMatID(seg));
                found = found || spline->Segments() > 0;
            }
            return found;
        }
        case kReportsItself: {
            IdCollector collector(ids);
            return static_cast<IObjectMtlIDs*>(obj->GetInterface(I_OBJECT_MTLIDS))->ReportMtlIDs(collector);
        }
        default: return false;
    }
}
