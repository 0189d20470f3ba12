/*
 * Lets one wrapped object stand where a component container is expected, by forwarding the host's
 * calls to it. Most calls go through Into, which opens a NestingWalk and gives a fixed answer when
 * the leaf is empty or the walk is too deep; members that need a narrower type or two different
 * fallbacks open the walk themselves. SetReference stores the wrapped object and may refuse it, so
 * leafObject has to be checked after ReplaceReference. An assigned material ID hides the wrapped
 * object's IDs in GetMtlIDSet, on which the other ID queries build.
 */
#include "leaf/SimpleLeaf.h"

#include "compositebase/NestingDepth.h"
#include "compositebase/NestingWalk.h"
#include "host/app/IObjParam.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/objects/ObjectState.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "host/refs/RemapDir.h"
#include "materialids/MtlIdProps.h"

#include <cstdint>
#include <new>

using tavlo::NestingDepth;
using tavlo::NestingWalk;

namespace {
// One step of a walk into the wrapped object: none past the nesting bound.
template <typename Answer, typename Ask>
Answer Into(SimpleLeaf* leaf, Object* inner, Answer none, Ask ask) {
    // The level is a local, so it stays open until ask has returned and covers whatever the
    // wrapped object calls meanwhile. The caller works out none beforehand, even when it is not
    // needed.
    const NestingWalk level(leaf);
    return inner && level.Allowed() ? ask(*inner) : none;
}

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
// Must stay equal to the initial value of assignedMtlID. Assigning 0xFFFF therefore means no ID:
// Save writes no ID chunk and GetMtlIDSet turns to the wrapped object.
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
    if (!replace) {
        auto* leaf = new SimpleLeaf(obj, temporary);
        // Comparing with obj, instead of testing for null, lets a null obj through as a valid
        // empty leaf; only a refused object makes the two differ.
        if (leaf->leafObject == obj) return leaf;
        leaf->DeleteThis();  // obj nests too deep to be wrapped
        return nullptr;
    }
    // Whatever held obj comes to hold it one level deeper: refused, with
    // nothing changed, when that passes the bound.
    if (obj && NestingDepth().Through(obj) + 1 > NestingDepth::kMax) return nullptr;
    auto* leaf = new SimpleLeaf();
    // The holders of obj are moved while the leaf is still empty. The leaf's own reference to obj
    // is made afterwards and so is not among those moved, which would have the leaf hold itself.
    if (obj) leaf->TransferReferences(obj, 0);
    leaf->ReplaceReference(kLeafRef, obj, 1);
    leaf->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, 1, nullptr);
    return leaf;
}

void SimpleLeaf::GetClassName(WStr& s) const { s = L"SimpleLeaf"; }
Class_ID SimpleLeaf::ClassID() { return m_classid; }
SClass_ID SimpleLeaf::SuperClassID() {
    return Into(this, leafObject, GEOMOBJECT_CLASS_ID, [](Object& o) { return o.SuperClassID(); });
}

// Into has to return something, so the lambda gives a 0 that is dropped; the other void operations
// below do the same.
void SimpleLeaf::FreeCaches() {
    Into(this, leafObject, 0, [](Object& o) {
        o.FreeCaches();
        return 0;
    });
}

void* SimpleLeaf::GetInterface(ULONG id) {
    // The cast matters: the IComponent part may lie at another address than the leaf, and void*
    // forgets the type. The caller must cast back to exactly IComponent*, and to Object* for
    // I_LEAF_OBJECT.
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

// Unlike NumSubs, this stays 2 for an empty leaf: the slot exists even while it holds null.
int SimpleLeaf::NumRefs() { return 2; }

ReferenceTarget* SimpleLeaf::GetReference(int i) { return i < kLeafRef ? ShapeObject::GetReference(i) : leafObject; }

// A refusal returns before the store, so the leaf keeps its former object and box. A target that
// is not an Object is stored as null and empties the leaf.
void SimpleLeaf::SetReference(int i, RefTargetHandle target) {
    if (i < kLeafRef) {
        ShapeObject::SetReference(i, target);
    } else {
        // An object nesting too deep is not taken (the host answers
        // REF_FAIL); an undo puts back what was.
        if (NestingDepth::Deepens(this, target) && !theHold.RestoreOrRedoing()) return;
        leafObject = dynamic_cast<Object*>(target);
        bboxCache.Init();  // the box was another object's
    }
}

IOResult SimpleLeaf::Save(ISave* isave) {
    IOResult res = ShapeObject::Save(isave);
    if (res != IO_OK) return res;
    res = isave->WriteChunk(kVersionChunk, kVersion);
    // One return serves two cases: a failed version write, and success with no ID to write, where
    // res is IO_OK.
    if (res != IO_OK || assignedMtlID == kNoMtlID) return res;
    return isave->WriteChunk(kMtlIDChunk, assignedMtlID);
}

IOResult SimpleLeaf::Load(ILoad* iload) {
    IOResult res = ShapeObject::Load(iload);
    if (res != IO_OK) return res;
    // Takes the two chunks in either order and stops at the first other ID without opening it,
    // leaving it to the next reader. With no ID chunk, assignedMtlID keeps the value it had.
    for (;;) {
        const USHORT next = iload->PeekNextChunkID();
        if (next != kVersionChunk && next != kMtlIDChunk) return IO_OK;
        if ((res = iload->OpenChunk()) != IO_OK) return res;
        unsigned long read = 0;
        if (next == kVersionChunk) {
            std::int32_t version = 0;
            res = iload->Read(&version, sizeof version, &read);
            // Version 1 marks the load obsolete; 2 or anything higher does not.
            if (res == IO_OK && version < kVersion) iload->SetObsolete();
        } else {
            res = iload->Read(&assignedMtlID, sizeof assignedMtlID, &read);
        }
        // The chunk is closed even after a failed read, and the read's error wins: the result of
        // closing counts only when the read gave IO_OK.
        const IOResult closed = iload->CloseChunk();
        if (res == IO_OK) res = closed;
        if (res != IO_OK) return res;
    }
}

ReferenceTarget* SimpleLeaf::Clone(RemapDir& remap) {
    const NestingWalk level(this);
    if (!level.Allowed()) return nullptr;
    SimpleLeaf* leaf = leafObject ? new SimpleLeaf(remap.CloneRef(leafObject), isTemporary) : new SimpleLeaf();
    leaf->CopyBaseData(*this);
    BaseClone(this, leaf, remap);
    return leaf;
}

// The fallback needs its cast because Into takes its return type from it; a bare nullptr would
// make that type nullptr_t.
const wchar_t* SimpleLeaf::GetObjectName() {
    return Into(this, leafObject, static_cast<const wchar_t*>(nullptr), [](Object& o) { return o.GetObjectName(); });
}
int SimpleLeaf::IsRenderable() {
    return Into(this, leafObject, 0, [](Object& o) { return o.IsRenderable(); });
}

// On a fallback answer of 0, at and norm are left as the caller passed them.
int SimpleLeaf::IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) {
    return Into(this, leafObject, 0, [&](Object& o) { return o.IntersectRay(t, ray, at, norm); });
}

ObjectState SimpleLeaf::Eval(TimeValue t) {
    return Into(this, leafObject, ObjectState(), [t](Object& o) { return o.Eval(t); });
}
Interval SimpleLeaf::ObjectValidity(TimeValue t) {
    // Past the bound nothing is evaluated, and nothing stays valid.
    const NestingWalk level(this);
    // Into has one fallback for both cases, but here they differ: a walk cut short must not be
    // cached, while an empty leaf is the same at all times.
    if (!level.Allowed()) return NEVER;
    return leafObject ? leafObject->ObjectValidity(t) : FOREVER;
}
int SimpleLeaf::NumPipeBranches(bool) {
    return Into(this, leafObject, 0, [](Object& o) { return o.NumPipeBranches(true); });
}
Object* SimpleLeaf::GetPipeBranch(int i, bool) {
    return Into(this, leafObject, static_cast<Object*>(nullptr), [i](Object& o) { return o.GetPipeBranch(i, true); });
}

int SimpleLeaf::HasUVW(int mapChannel) {
    return Into(this, leafObject, 0, [mapChannel](Object& o) { return o.HasUVW(mapChannel); });
}
int SimpleLeaf::HasUVW() { return HasUVW(1); }

void SimpleLeaf::SetGenUVW(int mapChannel, BOOL sw) {
    Into(this, leafObject, 0, [&](Object& o) {
        o.SetGenUVW(mapChannel, sw);
        return 0;
    });
}

void SimpleLeaf::SetGenUVW(BOOL sw) { SetGenUVW(1, sw); }
BOOL SimpleLeaf::IsShapeObject() {
    return Into(this, leafObject, BOOL(0), [](Object& o) { return o.IsShapeObject(); });
}

void SimpleLeaf::InitNodeName(WStr& s) {
    Into(this, leafObject, 0, [&](Object& o) {
        o.InitNodeName(s);
        return 0;
    });
}

int SimpleLeaf::IsMappable() {
    return Into(this, leafObject, 0, [](Object& o) { return o.IsMappable(); });
}
int SimpleLeaf::NumMapChannels() {
    return Into(this, leafObject, 0, [](Object& o) { return o.NumMapChannels(); });
}
int SimpleLeaf::NumMapsUsed() {
    return Into(this, leafObject, 0, [](Object& o) { return o.NumMapsUsed(); });
}

INode* SimpleLeaf::GetBranchINode(TimeValue t, INode* node, int i, bool) {
    return Into(this, leafObject, static_cast<INode*>(nullptr),
                [&](Object& o) { return o.GetBranchINode(t, node, i, true); });
}

void SimpleLeaf::ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip,
                             int swapUV, const Matrix3& tm, int channel) {
    Into(this, leafObject, 0, [&](Object& o) {
        o.ApplyUVWMap(type, utile, vtile, wtile, uflip, vflip, wflip, swapUV, tm, channel);
        return 0;
    });
}

int SimpleLeaf::CanConvertToType(Class_ID obtype) {
    return Into(this, leafObject, 0, [&](Object& o) { return o.CanConvertToType(obtype); });
}

Object* SimpleLeaf::ConvertToType(TimeValue t, Class_ID obtype) {
    const NestingWalk level(this);
    if (!leafObject || !level.Allowed()) return nullptr;
    Object* converted = leafObject->ConvertToType(t, obtype);
    // Only the same pointer calls for a copy; any other result, null included, goes to the caller
    // as it is.
    if (converted != leafObject) return converted;
    // This remap serves a single clone and is released right after it; the copy outlives it.
    RemapDir* remap = NewRemapDir();
    Object* copy = remap->CloneRef(leafObject);
    remap->DeleteThis();
    return copy;
}

// The qualified call reaches the shape's version, where a plain one would recurse into this
// override. It runs before Into does, even when the wrapped object then answers.
Class_ID SimpleLeaf::PreferredCollapseType() {
    return Into(this, leafObject, ShapeObject::PreferredCollapseType(),
                [](Object& o) { return o.PreferredCollapseType(); });
}

void SimpleLeaf::GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) {
    Into(this, leafObject, 0, [&](Object& o) {
        o.GetCollapseTypes(clist, nlist);
        return 0;
    });
}

Mesh* SimpleLeaf::GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) {
    // Cleared first so that a null answer never leaves the caller with a stale request to delete a
    // mesh.
    needDelete = 0;
    const NestingWalk level(this);
    auto* geom = level.Allowed() ? dynamic_cast<GeomObject*>(leafObject) : nullptr;
    return geom ? geom->GetRenderMesh(t, inode, view, needDelete) : nullptr;
}

int SimpleLeaf::AttachShape(TimeValue t, INode* thisNode, INode* attachNode, BOOL weldEnds, float weldThreshold) {
    const NestingWalk level(this);
    // A dynamic_cast of null gives null, so the single test of shape covers a walk too deep, an
    // empty leaf and a wrapped object that is no shape.
    auto* shape = level.Allowed() ? dynamic_cast<ShapeObject*>(leafObject) : nullptr;
    return shape ? shape->AttachShape(t, thisNode, attachNode, weldEnds, weldThreshold) : 0;
}

// ---- IComponent ---------------------------------------------------------------

void SimpleLeaf::DisposeTemporary() {
    // Nothing may touch the leaf after this call, and the caller must drop its pointer to a
    // temporary leaf.
    if (isTemporary) DeleteThis();
}

void SimpleLeaf::Remove(ComponentIterator&) {}
bool SimpleLeaf::Add(TimeValue, INode*, Matrix3&, bool) { return false; }
bool SimpleLeaf::Add(TimeValue, Object*, const WStr&, Matrix3&, Matrix3&, Matrix3&, Control*) { return false; }
// Null, not an iterator over nothing: callers must check the pointer or ask IsLeaf first.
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
    // A set of {3, 7} gives -1 and {3} gives 3. An answer of 0 can mean either no ID or the ID 0.
    if (ids.size() > 1) return -1;
    return ids.empty() ? 0 : *ids.begin();
}

int SimpleLeaf::GetMaxMtlID(ModContext* mc) {
    std::set<unsigned short> ids;
    bool incomplete = false;
    GetMtlIDSet(mc, 0, ids, incomplete);
    // The set is in ascending order, so its last element is the highest: 9 for {2, 5, 9}.
    return ids.empty() ? 0 : *ids.rbegin();
}

// Both outputs accumulate: ids is added to and incomplete is set but never cleared, so one pair
// can collect over several objects if the caller starts incomplete at false. An empty leaf without
// an ID changes neither.
int SimpleLeaf::GetMtlIDSet(ModContext*, int, std::set<unsigned short>& ids, bool& incomplete) {
    if (assignedMtlID != kNoMtlID)
        ids.insert(assignedMtlID);
    else if (leafObject && !CollectWrappedMtlIDs(ids))
        incomplete = true;
    // Counts the whole set, including what the caller had in it: {1, 4} and a leaf ID of 6 give 3,
    // a leaf ID of 4 gives 2.
    return static_cast<int>(ids.size());
}

bool SimpleLeaf::SetMtlID(ModContext*, unsigned short id) {
    const MtlID before = assignedMtlID;
    // Stored before the notice goes out, so that a dependent asking for the ID while it is told
    // gets the new one. Going from 3 to 5, dependents read 5; if one throws, 3 is put back and the
    // exception goes on to the caller.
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
