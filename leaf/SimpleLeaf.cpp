#include "leaf/SimpleLeaf.h"

#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "host/foundation/ILoad.h"
#include "host/objects/ObjectState.h"
#include "host/app/IObjParam.h"
#include "host/foundation/ISave.h"
#include "host/refs/RemapDir.h"
#include "materialids/MtlIdProps.h"

#include <cstdint>
#include <new>

namespace {
// Stored chunk ids and version: never renumber.
constexpr USHORT kVersionChunk = 0x0457;  // int32
constexpr USHORT kMtlIDChunk = 0x0456;    // uint16, only when an ID is given
// Version history of the leaf's chunks (chunk 0x0457), which follow the
// shape base's own:
//   2  the current one: version, then the material ID (0x0456) when one is
//      given.
//   1  older writers of the same chunks; read like 2, the load marked
//      obsolete.
constexpr std::int32_t kVersion = 2;
constexpr MtlID kNoMtlID = 0xFFFF;
constexpr int kLeafRef = 1;
}  // namespace

const Class_ID SimpleLeaf::m_classid(0x5E764EFA, 0x3B6704E1);

SimpleLeaf::SimpleLeaf() = default;

SimpleLeaf::SimpleLeaf(Object* object, bool temporary) : isTemporary(temporary) {
    ReplaceReference(kLeafRef, object, 1);
}

SimpleLeaf::~SimpleLeaf() {
    // The leaf goes for good: dropping its object is not an undoable change.
    const HoldSuspension quiet;
    DeleteReference(kLeafRef);
}

Object* SimpleLeaf::CreateLeaf(Object* obj, bool replace, bool temporary) {
    if (!replace) return new SimpleLeaf(obj, temporary);
    auto* leaf = new SimpleLeaf();
    if (obj) leaf->TransferReferences(obj, 0);
    leaf->ReplaceReference(kLeafRef, obj, 1);
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
    return leaf;
}

void SimpleLeaf::GetClassName(WStr& s) const { s = L"SimpleLeaf"; }
Class_ID SimpleLeaf::ClassID() { return m_classid; }
SClass_ID SimpleLeaf::SuperClassID() { return leafObject ? leafObject->SuperClassID() : GEOMOBJECT_CLASS_ID; }

void SimpleLeaf::FreeCaches() {
    if (leafObject) leafObject->FreeCaches();
}

void* SimpleLeaf::GetInterface(ULONG id) {
    if (id == I_COMPONENT) return static_cast<IComponent*>(this);
    if (id == I_LEAF_OBJECT) return leafObject;
    return ShapeObject::GetInterface(id);
}

int SimpleLeaf::NumSubs() { return leafObject ? 2 : 1; }

Animatable* SimpleLeaf::SubAnim(int i) { return i < 1 ? ShapeObject::SubAnim(i) : leafObject; }

WStr SimpleLeaf::SubAnimName(int i) {
    if (i < 1) return ShapeObject::SubAnimName(i);
    return leafObject ? WStr(leafObject->GetObjectName()) : WStr(L"Empty Leaf");
}

// The wrapped object's reference is never handed to another maker.
BOOL SimpleLeaf::CanTransferReference(int i) { return i < kLeafRef; }

int SimpleLeaf::NumRefs() { return 2; }

ReferenceTarget* SimpleLeaf::GetReference(int i) { return i < kLeafRef ? ShapeObject::GetReference(i) : leafObject; }

void SimpleLeaf::SetReference(int i, RefTargetHandle target) {
    if (i < kLeafRef)
        ShapeObject::SetReference(i, target);
    else {
        leafObject = dynamic_cast<Object*>(target);
        bboxCache.Init();  // the box was another object's
    }
}

IOResult SimpleLeaf::Save(ISave* isave) {
    IOResult res = ShapeObject::Save(isave);
    if (res != IO_OK) return res;
    res = isave->WriteChunk(kVersionChunk, kVersion);
    if (res != IO_OK || assignedMtlID == kNoMtlID) return res;
    return isave->WriteChunk(kMtlIDChunk, assignedMtlID);
}

IOResult SimpleLeaf::Load(ILoad* iload) {
    IOResult res = ShapeObject::Load(iload);
    if (res != IO_OK) return res;
    for (;;) {
        const USHORT next = iload->PeekNextChunkID();
        if (next != kVersionChunk && next != kMtlIDChunk) return IO_OK;
        if ((res = iload->OpenChunk()) != IO_OK) return res;
        unsigned long read = 0;
        if (next == kVersionChunk) {
            std::int32_t version = 0;
            res = iload->Read(&version, sizeof version, &read);
            if (res == IO_OK && version < kVersion) iload->SetObsolete();
        } else {
            res = iload->Read(&assignedMtlID, sizeof assignedMtlID, &read);
        }
        const IOResult closed = iload->CloseChunk();
        if (res == IO_OK) res = closed;
        if (res != IO_OK) return res;
    }
}

ReferenceTarget* SimpleLeaf::Clone(RemapDir& remap) {
    SimpleLeaf* leaf = leafObject ? new SimpleLeaf(remap.CloneRef(leafObject), isTemporary) : new SimpleLeaf();
    leaf->CopyBaseData(*this);
    BaseClone(this, leaf, remap);
    return leaf;
}

const wchar_t* SimpleLeaf::GetObjectName() { return leafObject ? leafObject->GetObjectName() : nullptr; }
int SimpleLeaf::IsRenderable() { return leafObject ? leafObject->IsRenderable() : 0; }

int SimpleLeaf::IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) {
    return leafObject ? leafObject->IntersectRay(t, ray, at, norm) : 0;
}

ObjectState SimpleLeaf::Eval(TimeValue t) { return leafObject ? leafObject->Eval(t) : ObjectState(); }
Interval SimpleLeaf::ObjectValidity(TimeValue t) { return leafObject ? leafObject->ObjectValidity(t) : FOREVER; }
int SimpleLeaf::NumPipeBranches(bool) { return leafObject ? leafObject->NumPipeBranches(true) : 0; }
Object* SimpleLeaf::GetPipeBranch(int i, bool) { return leafObject ? leafObject->GetPipeBranch(i, true) : nullptr; }

int SimpleLeaf::HasUVW(int mapChannel) { return leafObject ? leafObject->HasUVW(mapChannel) : 0; }
int SimpleLeaf::HasUVW() { return HasUVW(1); }

void SimpleLeaf::SetGenUVW(int mapChannel, BOOL sw) {
    if (leafObject) leafObject->SetGenUVW(mapChannel, sw);
}

void SimpleLeaf::SetGenUVW(BOOL sw) { SetGenUVW(1, sw); }
BOOL SimpleLeaf::IsShapeObject() { return leafObject ? leafObject->IsShapeObject() : 0; }

void SimpleLeaf::InitNodeName(WStr& s) {
    if (leafObject) leafObject->InitNodeName(s);
}

int SimpleLeaf::IsMappable() { return leafObject ? leafObject->IsMappable() : 0; }
int SimpleLeaf::NumMapChannels() { return leafObject ? leafObject->NumMapChannels() : 0; }
int SimpleLeaf::NumMapsUsed() { return leafObject ? leafObject->NumMapsUsed() : 0; }

INode* SimpleLeaf::GetBranchINode(TimeValue t, INode* node, int i, bool) {
    return leafObject ? leafObject->GetBranchINode(t, node, i, true) : nullptr;
}

void SimpleLeaf::ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip,
                             int swapUV, const Matrix3& tm, int channel) {
    if (leafObject) leafObject->ApplyUVWMap(type, utile, vtile, wtile, uflip, vflip, wflip, swapUV, tm, channel);
}

int SimpleLeaf::CanConvertToType(Class_ID obtype) { return leafObject ? leafObject->CanConvertToType(obtype) : 0; }

Object* SimpleLeaf::ConvertToType(TimeValue t, Class_ID obtype) {
    if (!leafObject) return nullptr;
    Object* converted = leafObject->ConvertToType(t, obtype);
    if (converted != leafObject) return converted;
    RemapDir* remap = NewRemapDir();
    Object* copy = remap->CloneRef(leafObject);
    remap->DeleteThis();
    return copy;
}

Class_ID SimpleLeaf::PreferredCollapseType() {
    return leafObject ? leafObject->PreferredCollapseType() : ShapeObject::PreferredCollapseType();
}

void SimpleLeaf::GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) {
    if (leafObject) leafObject->GetCollapseTypes(clist, nlist);
}

Mesh* SimpleLeaf::GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) {
    needDelete = 0;
    auto* geom = dynamic_cast<GeomObject*>(leafObject);
    return geom ? geom->GetRenderMesh(t, inode, view, needDelete) : nullptr;
}

int SimpleLeaf::AttachShape(TimeValue t, INode* thisNode, INode* attachNode, BOOL weldEnds, float weldThreshold) {
    auto* shape = dynamic_cast<ShapeObject*>(leafObject);
    return shape ? shape->AttachShape(t, thisNode, attachNode, weldEnds, weldThreshold) : 0;
}

// ---- IComponent ---------------------------------------------------------------

void SimpleLeaf::DisposeTemporary() {
    if (isTemporary) DeleteThis();
}

void SimpleLeaf::Remove(ComponentIterator&) {}
bool SimpleLeaf::Add(TimeValue, INode*, Matrix3&, bool) { return false; }
bool SimpleLeaf::Add(TimeValue, Object*, const WStr&, Matrix3&, Matrix3&, Matrix3&, Control*) { return false; }
ComponentIterator* SimpleLeaf::MakeIterator() { return nullptr; }
ComponentIterator* SimpleLeaf::MakeReverseIterator() { return static_cast<IComponent*>(this)->MakeIterator(); }
Object* SimpleLeaf::MakeLeaf(Object*, bool) { return nullptr; }
bool SimpleLeaf::IsLeaf() { return true; }
void SimpleLeaf::SelectOp(int, int) {}
void SimpleLeaf::ClearSelection() {}
int SimpleLeaf::GetSubSelectionCount() { return 0; }

// ---- ICompositeSubMtlAPI --------------------------------------------------------

unsigned short SimpleLeaf::GetNextAvailMtlID(ModContext*) { return 0; }
int SimpleLeaf::HasFaceSelection(ModContext*) { return 1; }
void SimpleLeaf::SetSelFaceMtlID(ModContext*, unsigned short id, int) { assignedMtlID = id; }

int SimpleLeaf::GetSelFaceUniqueMtlID(ModContext* mc) {
    return static_cast<ICompositeSubMtlAPI*>(this)->GetSelFaceAnyMtlID(mc);
}

int SimpleLeaf::GetSelFaceAnyMtlID(ModContext* mc) {
    std::set<unsigned short> ids;
    bool incomplete = false;
    GetMtlIDSet(mc, 0, ids, incomplete);
    if (ids.size() > 1) return -1;
    return ids.empty() ? 0 : *ids.begin();
}

int SimpleLeaf::GetMaxMtlID(ModContext* mc) {
    std::set<unsigned short> ids;
    bool incomplete = false;
    GetMtlIDSet(mc, 0, ids, incomplete);
    return ids.empty() ? 0 : *ids.rbegin();
}

int SimpleLeaf::GetMtlIDSet(ModContext*, int, std::set<unsigned short>& ids, bool& incomplete) {
    if (assignedMtlID != kNoMtlID)
        ids.insert(assignedMtlID);
    else if (leafObject && !CollectWrappedMtlIDs(ids))
        incomplete = true;
    return static_cast<int>(ids.size());
}

bool SimpleLeaf::SetMtlID(ModContext*, unsigned short id) {
    const MtlID before = assignedMtlID;
    assignedMtlID = id;
    try {
        NotifyDependents(FOREVER, 1, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
    } catch (...) {
        // A dependent that could not take the change: the leaf keeps the ID it had.
        assignedMtlID = before;
        throw;
    }
    return true;
}

bool SimpleLeaf::CollectWrappedMtlIDs(std::set<unsigned short>& ids) {
    return MtlIdProps(leafObject).CollectMtlIDs(ids, false);
}
