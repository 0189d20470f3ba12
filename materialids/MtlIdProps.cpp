#include "materialids/MtlIdProps.h"

#include "host/objects/DerivedObject.h"
#include "host/objects/IObjectMtlIDs.h"
#include "host/objects/LinearShape.h"
#include "host/objects/MaterialModifier.h"
#include "host/objects/Object.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/HoldSuspension.h"
#include "host/refs/IParamBlock.h"
#include "materialids/IdCollector.h"

using tavlo::MTLID_VIA_MODIFIER;
using tavlo::MTLID_VIA_PIPELINE;

namespace {

constexpr int kIDParam = 0;  // the material modifier's ID plus 1

// The cast from void* is unchecked and holds only because the ID asked for names this very
// interface. Null means the object lacks it, which Classify uses as its test.
IObjectMtlIDs* ReportingPart(Object* object) {
    return static_cast<IObjectMtlIDs*>(object->GetInterface(I_OBJECT_MTLIDS));
}

// The superclass is asked first and the C++ class second; an object that fails either counts as
// having no pipeline. object must not be null.
DerivedObject* Pipeline(Object* object) {
    return object->SuperClassID() == GEN_DERIVOB_CLASS_ID ? dynamic_cast<DerivedObject*>(object) : nullptr;
}

// Takes null so that Pipeline's answer can be passed straight in. Empty modifier slots are
// skipped, and the lowest index wins.
Modifier* FirstMaterialModifier(DerivedObject* derived) {
    if (!derived) return nullptr;
    for (int i = 0; i < derived->NumModifiers(); ++i) {
        Modifier* mod = derived->GetModifier(i);
        if (mod && mod->ClassID() == materialModifierClassID) return mod;
    }
    return nullptr;
}

}  // namespace

MtlIdProps::MtlIdProps(Object* object) : obj(object), kind(Classify(object)) {}

MtlIdProps::~MtlIdProps() = default;

int MtlIdProps::Classify(Object* object) {
    if (!object) return kOther;
    static const Class_ID kinds[] = {triObjectClassID, polyObjectClassID, patchObjectClassID, splineShapeClassID,
                                     linearShapeClassID};
    // The table's order must match the Kind values: patchObjectClassID at k = 2 gives kTriMesh + 2
    // = 3, which is kPatchMesh.
    for (int k = 0; k < 5; ++k)
        if (object->IsSubClassOf(kinds[k])) return kTriMesh + k;
    return ReportingPart(object) ? kReportsItself : kOther;
}

bool MtlIdProps::ReadMaterialModifier(Object* object, std::set<unsigned short>& ids) {
    Modifier* mod = FirstMaterialModifier(Pipeline(object));
    IParamBlock* block = mod ? mod->GetParamBlock() : nullptr;
    if (!block) return false;
    int value = -1;
    Interval valid = FOREVER;
    block->GetValue(kIDParam, 0, value, valid);
    // Undoes the stored offset: a value of 3 is ID 2.
    ids.insert(static_cast<unsigned short>(value - 1));
    return true;
}

bool MtlIdProps::CollectMtlIDs(std::set<unsigned short>& ids, bool evaluate) {
    if (!obj) return false;
    if (!evaluate || obj->SuperClassID() != GEN_DERIVOB_CLASS_ID) return CollectByKind(obj, kind, ids);
    if (ReadMaterialModifier(obj, ids)) return true;
    // The pipeline keeps what it yields until it is evaluated again, so the
    // state's object lives while it is read.
    const ObjectState os = obj->Eval(0);
    // kind describes the pipeline, not what it yields, so the result is classified anew. A null
    // result becomes kOther and ends in false.
    return CollectByKind(os.obj, Classify(os.obj), ids);
}

// The objects' data is reached by their C++ class; an object that claims a
// kind without being of that class has nothing to read.
bool MtlIdProps::CollectByKind(Object* object, int objectKind, std::set<unsigned short>& ids) {
    switch (objectKind) {
        case kTriMesh: {
            auto* tri = dynamic_cast<TriObject*>(object);
            if (!tri) return false;
            const Mesh& mesh = tri->GetMesh();
            for (int f = 0; f < mesh.getNumFaces(); ++f) ids.insert(mesh.getFaceMtlIndex(f));
            return mesh.getNumFaces() > 0;
        }
        case kPolyMesh: {
            auto* poly = dynamic_cast<PolyObject*>(object);
            if (!poly) return false;
            for (int f = 0; f < poly->mm.numf(); ++f) ids.insert(poly->mm.GetFaceMaterial(f));
            return poly->mm.numf() > 0;
        }
        case kPatchMesh: {
            auto* patch = dynamic_cast<PatchObject*>(object);
            if (!patch) return false;
            for (int p = 0; p < patch->patch.getNumPatches(); ++p) ids.insert(patch->patch.getPatchMtlIndex(p));
            return patch->patch.getNumPatches() > 0;
        }
        case kSplineShape: {
            auto* spline = dynamic_cast<SplineShape*>(object);
            if (!spline) return false;
            bool found = false;
            for (int i = 0; i < spline->shape.SplineCount(); ++i) {
                const Spline3D* s = spline->shape.GetSpline(i);
                for (int seg = 0; seg < s->Segments(); ++seg) ids.insert(s->GetMatID(seg));
                found = found || s->Segments() > 0;
            }
            return found;
        }
        case kLinearShape: {
            auto* linear = dynamic_cast<LinearShape*>(object);
            if (!linear) return false;
            bool found = false;
            for (int i = 0; i < linear->shape.numLines(); ++i) {
                const PolyLine& line = linear->shape.GetLine(i);
                for (int seg = 0; seg < line.Segments(); ++seg) ids.insert(line.GetMatID(seg));
                found = found || line.Segments() > 0;
            }
            return found;
        }
        case kReportsItself: {
            IdCollector collector(ids);
            return ReportingPart(object)->ReportMtlIDs(collector);
        }
        default:
            return false;
    }
}

bool MtlIdProps::ApplyMtlID(unsigned short id, int mode) { return ApplyMtlID(id, mode, nullptr, -1); }

bool MtlIdProps::ApplyMtlID(unsigned short id, int mode, ReferenceMaker* holder, int slot) {
    if (!obj) return false;
    if ((mode & MTLID_VIA_MODIFIER) || ((mode & MTLID_VIA_PIPELINE) && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID))
        return ApplyThroughModifier(id, holder, slot);
    bool changed = true;
    switch (kind) {
        case kTriMesh:
            if (auto* tri = dynamic_cast<TriObject*>(obj)) {
                for (int f = 0; f < tri->mesh.getNumFaces(); ++f) tri->mesh.setFaceMtlIndex(f, id);
                tri->mesh.InvalidateTopologyCache();
            }
            break;
        case kPolyMesh:
            if (auto* poly = dynamic_cast<PolyObject*>(obj))
                for (int f = 0; f < poly->mm.numf(); ++f) poly->mm.SetFaceMaterial(f, id);
            break;
        case kPatchMesh:
            if (auto* patch = dynamic_cast<PatchObject*>(obj))
                for (int p = 0; p < patch->patch.getNumPatches(); ++p) patch->patch.setPatchMtlIndex(p, id);
            break;
        case kSplineShape:
            if (auto* spline = dynamic_cast<SplineShape*>(obj)) {
                for (int i = 0; i < spline->shape.SplineCount(); ++i) {
                    Spline3D* s = spline->shape.GetSpline(i);
                    for (int seg = 0; seg < s->Segments(); ++seg) s->SetMatID(seg, id);
                }
            }
            break;
        case kLinearShape:
            if (auto* linear = dynamic_cast<LinearShape*>(obj)) {
                for (int i = 0; i < linear->shape.numLines(); ++i) {
                    PolyLine& line = linear->shape.GetLine(i);
                    for (int seg = 0; seg < line.Segments(); ++seg) line.SetPtMatID(seg, id);
                }
            }
            break;
        case kReportsItself:
            ReportingPart(obj)->TakeMtlID(id);
            changed = false;  // the object tells its dependents itself
            break;
        default:
            if (mode & MTLID_VIA_PIPELINE) return ApplyThroughModifier(id, holder, slot);
            changed = false;
            break;
    }
    // Whatever was made from the object's data (a composite's combined
    // mesh) must be made again.
    if (changed) obj->NotifyDependents(FOREVER, PART_TOPO, REFMSG_CHANGE);
    return true;
}

namespace {
// Whether slot of holder is the only reference to object.
bool OnlyReference(Object* object, ReferenceMaker* holder, int slot) {
    return holder && slot >= 0 && slot < holder->NumRefs() && object->NumDependentLinks() == 1 &&
           holder->GetReference(slot) == object && holder->CanTransferReference(slot);
}
}  // namespace

bool MtlIdProps::ApplyThroughModifier(unsigned short id, ReferenceMaker* holder, int slot) {
    DerivedObject* derived = Pipeline(obj);
    Modifier* mod = FirstMaterialModifier(derived);
    const bool create = mod == nullptr;
    DerivedObject* madePipeline = nullptr;
    try {
        if (create) {
            // A descriptor answers its new object as a ReferenceTarget.
            auto* made = static_cast<ReferenceTarget*>(CreateInstance(OSM_CLASS_ID, materialModifierClassID));
            mod = dynamic_cast<Modifier*>(made);
            if (!mod) {
                if (made) made->DeleteThis();
                return false;
            }
            if (!derived) {
                // Asked before the pipeline refers to the object too.
                const bool only = OnlyReference(obj, holder, slot);
                // The new pipeline takes the object first and then its place
                // wherever it was referred to: in that order no link on the way
                // nests deeper than the object's chain was (a pipeline shares its
                // object's level), so none can be refused halfway.
                derived = madePipeline = CreateDerivedObject(obj);
                if (derived->GetObjRef() != obj) {
                    madePipeline = nullptr;
                    derived->DeleteThis();  // the object nests past the bound
                    mod->DeleteThis();
                    return false;
                }
                // The holder's one slot is replaced at once when nothing else
                // refers to the object: a transfer would ask every slot of
                // every maker above it.
                if (only)
                    holder->ReplaceReference(slot, derived, 0);
                else
                    derived->TransferReferences(obj, 0);
                if (!derived->HasDependents()) {
                    // Nothing would hold the pipeline: the ID has nowhere to go,
                    // and the object stays with whoever owns it.
                    madePipeline = nullptr;
                    derived->ReplaceReference(0, nullptr, 0);
                    derived->DeleteThis();
                    mod->DeleteThis();
                    return false;
                }
            }
            derived->AddModifier(mod);
        }
        if (IParamBlock* block = mod->GetParamBlock()) block->SetValue(kIDParam, 0, static_cast<int>(id) + 1);
        if (create) {
            mod->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
            obj->NotifyDependents(FOREVER, 0, REFMSG_SUBANIM_STRUCTURE_CHANGED);
        }
    } catch (...) {
        // What was made and nothing took in is freed; what was taken in goes
        // with the records of the hold that took it, when they are undone.
        if (create && mod && !mod->HasDependents()) mod->DeleteThis();
        if (madePipeline && !madePipeline->HasDependents()) {
            // The object stays with whoever owns it; letting go of it with
            // the hold suspended makes no record, so nothing here allocates.
            HoldSuspension quiet;
            madePipeline->ReplaceReference(0, nullptr, 0);
            madePipeline->DeleteThis();
        }
        throw;
    }
    return true;
}
