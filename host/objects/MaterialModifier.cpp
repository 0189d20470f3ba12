#include "host/objects/MaterialModifier.h"

#include "host/objects/LinearShape.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "host/refs/IParamBlock.h"
#include "host/refs/RemapDir.h"

namespace {

constexpr int kBlockRef = 0;
constexpr int kIDParam = 0;  // the ID plus 1

class MaterialModifierClassDesc : public ClassDesc {
public:
    // When loading is nonzero the modifier starts without a block, since the file supplies it.
    void* Create(BOOL loading) override { return new MaterialModifier(!loading); }
    const wchar_t* ClassName() override { return L"Material"; }
    SClass_ID SuperClassID() override { return OSM_CLASS_ID; }
    Class_ID ClassID() override { return materialModifierClassID; }
};

MaterialModifierClassDesc descriptor;

// Its constructor runs at static initialization. The descriptor is defined above it in the same
// source, so it is already constructed when its address is registered.
struct Registration {
    Registration() { ClassDirectory::Get().Register(&descriptor); }
} registration;

// A new object's channels start out valid forever, so without this copy a result made from an
// animated input would claim to hold at all times.
void CopyValidity(Object& from, Object& to) {
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) to.SetChannelValidity(c, from.ChannelValidity(0, c));
}

void SetFaceIDs(Mesh& mesh, MtlID id) {
    for (int f = 0; f < mesh.getNumFaces(); ++f) mesh.setFaceMtlIndex(f, id);
    // The faces changed after the mesh was copied, so cached topology data must not outlive the
    // loop above.
    mesh.InvalidateTopologyCache();
}

// A shape made by the pipeline shows with the rendering settings of the one
// it came from; the link is part of the evaluation, not an undoable change.
void ShareRenderParams(ShapeObject& from, ShapeObject& to) {
    to.CopyBaseData(from);
    if (!from.GetRenderParams()) return;
    const HoldSuspension quiet;
    to.ReplaceReference(0, from.GetRenderParams());
}

// Frees an object made here should filling it fail; nothing refers to it yet.
template <class T>
class Made {
public:
    explicit Made(T* object) : object_(object) {}
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    ~Made() {
        if (object_) object_->DeleteMe();
    }
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }
    T* Release() {
        T* object = object_;
        object_ = nullptr;
        return object;
    }

private:
    T* object_;
};

// A new object like obj with every part carrying id; null when obj is of no
// kind the modifier knows.
Object* WithMtlID(TimeValue t, Object* obj, MtlID id) {
    if (auto* tri = dynamic_cast<TriObject*>(obj)) {
        Made<TriObject> out(CreateNewTriObject());
        out->mesh = tri->mesh;
        SetFaceIDs(out->mesh, id);
        CopyValidity(*obj, *out);
        return out.Release();
    }
    if (auto* poly = dynamic_cast<PolyObject*>(obj)) {
        Made<PolyObject> out(new PolyObject());
        out->mm = poly->mm;
        for (int f = 0; f < out->mm.numf(); ++f) out->mm.SetFaceMaterial(f, id);
        CopyValidity(*obj, *out);
        return out.Release();
    }
    if (auto* patch = dynamic_cast<PatchObject*>(obj)) {
        Made<PatchObject> out(new PatchObject());
        out->patch = patch->patch;
        for (int p = 0; p < out->patch.getNumPatches(); ++p) out->patch.setPatchMtlIndex(p, id);
        CopyValidity(*obj, *out);
        return out.Release();
    }
    if (auto* spline = dynamic_cast<SplineShape*>(obj)) {
        Made<SplineShape> out(new SplineShape());
        out->shape = spline->shape;
        for (int i = 0; i < out->shape.SplineCount(); ++i) {
            Spline3D* s = out->shape.GetSpline(i);
            for (int seg = 0; seg < s->Segments(); ++seg) s->SetMatID(seg, id);
        }
        ShareRenderParams(*spline, *out);
        CopyValidity(*obj, *out);
        return out.Release();
    }
    if (auto* linear = dynamic_cast<LinearShape*>(obj)) {
        Made<LinearShape> out(new LinearShape());
        out->shape = linear->shape;
        for (int i = 0; i < out->shape.numLines(); ++i) {
            PolyLine& line = out->shape.GetLine(i);
            for (int k = 0; k < line.numPts(); ++k) line.SetPtMatID(k, id);
        }
        ShareRenderParams(*linear, *out);
        CopyValidity(*obj, *out);
        return out.Release();
    }
    if (!obj->CanConvertToType(triObjectClassID)) return nullptr;
    Object* converted = obj->ConvertToType(t, triObjectClassID);
    auto* tri = dynamic_cast<TriObject*>(converted);
    if (!tri || converted == obj) {
        // Not a new triangle mesh of its own: nothing the modifier may change.
        if (converted && converted != obj) converted->DeleteMe();
        return nullptr;
    }
    SetFaceIDs(tri->mesh, id);
    return tri;
}

}  // namespace

MaterialModifier::MaterialModifier(bool makeBlock) {
    if (!makeBlock) return;
    // Making a new object's own parts is no change an undo could take back.
    const HoldSuspension quiet;
    ParamBlockDesc desc;
    desc.type = TYPE_INT;
    IParamBlock* block = CreateParameterBlock(&desc, 1);
    try {
        block->SetValue(kIDParam, 0, 1);
        ReplaceReference(kBlockRef, block);
    } catch (...) {
        if (!block->HasDependents()) block->DeleteThis();
        throw;
    }
}

// The references are dropped here while SetReference still resolves to this class; in a base
// destructor the override would no longer be reached.
MaterialModifier::~MaterialModifier() { DeleteAllRefsFromMe(); }

Class_ID MaterialModifier::ClassID() { return materialModifierClassID; }
void MaterialModifier::GetClassName(WStr& s) const { s = L"Material"; }
int MaterialModifier::NumRefs() { return 1; }
ReferenceTarget* MaterialModifier::GetReference(int i) { return i == kBlockRef ? pblock_ : nullptr; }

void MaterialModifier::SetReference(int i, RefTargetHandle target) {
    // A target that is not a parameter block is stored as null, and the modifier then acts as one
    // without a block.
    if (i == kBlockRef) pblock_ = dynamic_cast<IParamBlock*>(target);
}

RefResult MaterialModifier::NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID&, RefMessage message,
                                             BOOL) {
    // Forgets a block that is being deleted, so that GetMtlID and Clone do not follow a dangling
    // pointer.
    if (message == REFMSG_TARGET_DELETED && hTarget == pblock_) pblock_ = nullptr;
    return REF_SUCCEED;
}

ReferenceTarget* MaterialModifier::Clone(RemapDir& remap) {
    // Made without a block, because the cloned one takes reference 0 on the next line.
    auto* clone = new MaterialModifier(false);
    if (pblock_) clone->ReplaceReference(kBlockRef, remap.CloneRef(pblock_));
    BaseClone(this, clone, remap);
    return clone;
}

Class_ID MaterialModifier::InputType() { return anyObjectClassID; }

void MaterialModifier::ModifyObject(TimeValue t, ObjectState& os) {
    if (!os.obj) return;
    // The incoming object is neither changed nor freed here; on null the state stays as it was.
    if (Object* out = WithMtlID(t, os.obj, GetMtlID(t))) os.obj = out;
}

IParamBlock* MaterialModifier::GetParamBlock() { return pblock_; }

MtlID MaterialModifier::GetMtlID(TimeValue t) {
    int value = 1;
    Interval valid = FOREVER;
    // The subtraction is unsigned because the lowest int minus 1 would overflow. A stored 1 gives
    // 0, a stored 0 wraps to 65535, and 65537 gives 0 again.
    if (pblock_) pblock_->GetValue(kIDParam, t, value, valid);
    // The block holds the ID plus 1; any int a file gives wraps like an ID.
    return static_cast<MtlID>(static_cast<unsigned>(value) - 1u);
}

void MaterialModifier::SetMtlID(TimeValue t, MtlID id) {
    // The ID is widened to int before 1 is added, so 65535 is stored as 65536 and reads back as
    // 65535. Without a block the call does nothing.
    if (pblock_) pblock_->SetValue(kIDParam, t, static_cast<int>(id) + 1);
}

ClassDesc* GetMaterialModifierDescriptor() { return &descriptor; }
