#include "host/objects/Object.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/geometry/BezierShape.h"
#include "host/geometry/Mesh.h"
#include "host/geometry/PolyShape.h"
#include "host/objects/CollapseClasses.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"

namespace {
// The name of an object class known to the class directory, or null.
const wchar_t* ObjectClassName(const Class_ID& id) {
    ClassDirectory& directory = ClassDirectory::Get();
    // Classes are looked up under a superclass, so both kinds are tried; an ID known under both
    // gives the geometry class's name.
    ClassDesc* desc = directory.Find(GEOMOBJECT_CLASS_ID, id);
    if (!desc) desc = directory.Find(SHAPE_CLASS_ID, id);
    return desc ? desc->ClassName() : nullptr;
}
}  // namespace

Object::Object() = default;
Object::~Object() = default;

RefResult Object::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) { return REF_SUCCEED; }

Object* Object::FindBaseObject() { return this; }
BOOL Object::IsSubClassOf(Class_ID classID) { return classID == ClassID() ? 1 : 0; }
BOOL Object::IsWorldSpaceObject() { return 0; }
BOOL Object::IsParticleSystem() { return 0; }
BOOL Object::IsShapeObject() { return 0; }
const wchar_t* Object::GetObjectName() { return L"Object"; }
void Object::InitNodeName(WStr& s) { s = GetObjectName(); }
int Object::IsRenderable() { return 0; }
int Object::IntersectRay(TimeValue, Ray&, float&, Point3&) { return 0; }
ObjectState Object::Eval(TimeValue) { return ObjectState(this); }

Interval Object::ObjectValidity(TimeValue t) {
    Interval valid = FOREVER;
    // Starting from forever, each channel can only narrow the result: channels valid over 0 to 100
    // and 50 to 200 leave 50 to 100. ChannelValidity is virtual, so a subclass's own answer
    // counts.
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) valid &= ChannelValidity(t, c);
    return valid;
}

int Object::NumPipeBranches(bool) { return 0; }
Object* Object::GetPipeBranch(int, bool) { return nullptr; }
INode* Object::GetBranchINode(TimeValue, INode* node, int, bool) { return node; }
int Object::HasUVW() { return 0; }
// Channel 1 falls back on the form without a channel, so a subclass that overrides only that form
// still answers here; other channels have no coordinates.
int Object::HasUVW(int mapChannel) { return mapChannel == 1 ? HasUVW() : 0; }
void Object::SetGenUVW(BOOL) {}
void Object::SetGenUVW(int mapChannel, BOOL sw) {
    if (mapChannel == 1) SetGenUVW(sw);
}
int Object::IsMappable() { return 0; }
// An object that only overrides IsMappable to answer 1 thereby reports one map channel, and
// NumMapsUsed follows with 1.
int Object::NumMapChannels() { return IsMappable(); }
int Object::NumMapsUsed() { return NumMapChannels(); }
void Object::ApplyUVWMap(int, float, float, float, int, int, int, int, const Matrix3&, int) {}
int Object::CanConvertToType(Class_ID obtype) { return obtype == ClassID() ? 1 : 0; }
Object* Object::ConvertToType(TimeValue, Class_ID obtype) { return obtype == ClassID() ? this : nullptr; }

void Object::SetChannelValidity(int nchan, Interval v) {
    if (nchan >= 0 && nchan < NUM_VALIDITY_CHANNELS) chanValid_[nchan] = v;
}

Interval Object::ChannelValidity(TimeValue, int nchan) {
    return nchan >= 0 && nchan < NUM_VALIDITY_CHANNELS ? chanValid_[nchan] : FOREVER;
}

Class_ID Object::PreferredCollapseType() { return Class_ID(0, 0); }

void Object::GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) {
    Class_ID id = PreferredCollapseType();
    // The ID (0, 0) means no preferred type, and both lists are then left as they were.
    if (id == Class_ID(0, 0)) return;
    auto* name = new WStr(ObjectClassName(id));
    // Both lists grow by one entry together, so that a name keeps the same index as its class.
    clist.Append(1, &id);
    nlist.Append(1, &name);
}

void Object::Snap(TimeValue, INode*, SnapInfo*, IPoint2*, ViewExp*) {}
void Object::ActivateSubobjSel(int, XFormModes&) {}
int Object::NumSubObjTypes() { return 0; }
ISubObjType* Object::GetSubObjType(int) { return nullptr; }
int Object::GetSubObjectLevel() { return 0; }
void Object::SelectSubComponent(HitRecord*, BOOL, BOOL, BOOL) {}
void Object::ClearSelection(int) {}
void Object::TransformStart(TimeValue) {}
void Object::TransformHoldingStart(TimeValue) {}
void Object::TransformHoldingFinish(TimeValue) {}
void Object::TransformFinish(TimeValue) {}
void Object::TransformCancel(TimeValue) {}
void Object::Move(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL) {}
void Object::Rotate(TimeValue, Matrix3&, Matrix3&, Quat&, BOOL) {}
void Object::Scale(TimeValue, Matrix3&, Matrix3&, Point3&, BOOL) {}
void Object::GetSubObjectCenters(SubObjAxisCallback*, TimeValue, INode*, ModContext*) {}
void Object::GetSubObjectTMs(SubObjAxisCallback*, TimeValue, INode*, ModContext*) {}
void Object::CloneSelSubComponents(TimeValue) {}
void Object::AcceptCloneSelSubComponents(TimeValue) {}

SClass_ID GeomObject::SuperClassID() { return GEOMOBJECT_CLASS_ID; }
int GeomObject::IsRenderable() { return 1; }
Class_ID GeomObject::PreferredCollapseType() { return CollapseClass(CollapseKind::Mesh); }

Mesh* GeomObject::GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) {
    const Class_ID meshClass = CollapseClass(CollapseKind::Mesh);
    // Both tests come before the conversion, so an object without a mesh form costs no temporary
    // object.
    if (meshClass == Class_ID(0, 0) || !CanConvertToType(meshClass)) return nullptr;
    Object* converted = ConvertToType(t, meshClass);
    // An object that is its own mesh form answers its mesh itself; asking
    // it again here would never end.
    if (!converted || converted == this) return nullptr;
    Mesh* mesh = nullptr;
    if (auto* geom = dynamic_cast<GeomObject*>(converted)) {
        BOOL ownMesh = 0;
        mesh = geom->GetRenderMesh(t, inode, view, ownMesh);
        // The converted object goes below, so a mesh it keeps is copied.
        if (mesh && !ownMesh) mesh = new Mesh(*mesh);
    }
    // The flag is set only with a mesh to delete; on a null answer the caller's value stays
    // untouched.
    if (mesh) needDelete = 1;
    // Comes after the copy, since a mesh held by the converted object would go away with it.
    converted->DeleteMe();
    return mesh;
}

RefResult ShapeRenderParams::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
    return REF_SUCCEED;
}

ReferenceTarget* ShapeRenderParams::Clone(RemapDir& remap) {
    auto* p = new ShapeRenderParams();
    // The fields are copied one by one, so a new field must be added here too, or clones would get
    // its default.
    p->renderable = renderable;
    p->thickness = thickness;
    p->sides = sides;
    BaseClone(this, p, remap);
    return p;
}

Class_ID ShapeRenderParams::ClassID() { return shapeRenderParamsClassID; }

ShapeObject::ShapeObject() = default;

ShapeObject::~ShapeObject() {
    // Runs as a ShapeObject: drops reference 0 if a derived class left it.
    // The shape goes for good, so the drop is not recorded for undo.
    theHold.Suspend();
    DeleteAllRefsFromMe();
    theHold.Resume();
}

SClass_ID ShapeObject::SuperClassID() { return SHAPE_CLASS_ID; }
BOOL ShapeObject::IsShapeObject() { return 1; }
int ShapeObject::NumRefs() { return 1; }
ReferenceTarget* ShapeObject::GetReference(int i) { return i == 0 ? renderParams_ : nullptr; }

void ShapeObject::SetReference(int i, RefTargetHandle target) {
    // A target of another class is stored as null, which leaves the shape without rendering
    // settings.
    if (i == 0) renderParams_ = dynamic_cast<ShapeRenderParams*>(target);
}

int ShapeObject::NumSubs() { return 1; }
Animatable* ShapeObject::SubAnim(int i) { return i == 0 ? renderParams_ : nullptr; }
WStr ShapeObject::SubAnimName(int i) { return i == 0 ? WStr(L"Rendering") : WStr(); }
int ShapeObject::IsRenderable() { return renderParams_ && renderParams_->renderable ? 1 : 0; }
Class_ID ShapeObject::PreferredCollapseType() { return CollapseClass(CollapseKind::Shape); }
int ShapeObject::AttachShape(TimeValue, INode*, INode*, BOOL, float) { return 0; }

ShapeRenderParams* ShapeObject::MakeRenderParams() {
    if (!renderParams_) {
        auto* params = new ShapeRenderParams();
        try {
            ReplaceReference(0, params);
        } catch (...) {
            if (!params->HasDependents()) params->DeleteThis();  // never taken
            throw;
        }
    }
    return renderParams_;
}

int ShapeObject::NumberOfCurves() { return 0; }
int ShapeObject::NumberOfVertices(TimeValue, int) { return 0; }
int ShapeObject::CurveClosed(TimeValue, int) { return 0; }
int ShapeObject::NumberOfPieces(TimeValue, int) { return 0; }
Point3 ShapeObject::InterpCurve3D(TimeValue, int, float, int) { return Point3(); }
Point3 ShapeObject::TangentCurve3D(TimeValue, int, float, int) { return Point3(); }
Point3 ShapeObject::InterpPiece3D(TimeValue, int, int, float, int) { return Point3(); }
Point3 ShapeObject::TangentPiece3D(TimeValue, int, int, float, int) { return Point3(); }
float ShapeObject::LengthOfCurve(TimeValue, int) { return 0.0f; }
MtlID ShapeObject::GetMatID(TimeValue, int, int) { return 0; }
// A shape that overrides this and MakeBezier gets lines, caps and curve nesting from the defaults
// below; as it stands they work on an empty shape.
int ShapeObject::CanMakeBezier() { return 0; }
void ShapeObject::MakeBezier(TimeValue, BezierShape&) {}

// The shape's own Bezier form stepped, when it has one.
void ShapeObject::MakePolyShape(TimeValue t, PolyShape& shape, int steps, BOOL optimize) {
    // Clears the target first, so a shape without a Bezier form yields no lines instead of leaving
    // the caller's old ones.
    shape.NewShape();
    if (!CanMakeBezier()) return;
    // Starts empty because MakeBezier appends to the shape it is given.
    BezierShape bezier;
    MakeBezier(t, bezier);
    bezier.MakePolyShape(shape, steps, optimize != 0);
}

int ShapeObject::MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType) {
    PolyShape lines;
    // The -1 asks for the shape's own step count, and the 0 turns optimizing off. MakePolyShape is
    // virtual, so a shape with its own lines is capped from those.
    MakePolyShape(t, lines, -1, 0);
    return lines.MakeCap(t, capInfo, capType);
}

int ShapeObject::MakeCap(TimeValue t, PatchCapInfo& capInfo) {
    PolyShape lines;
    MakePolyShape(t, lines, -1, 0);
    return lines.MakeCap(t, capInfo);
}

ShapeHierarchy& ShapeObject::OrganizeCurves(TimeValue t, ShapeHierarchy* hier) {
    PolyShape lines;
    MakePolyShape(t, lines, -1, 0);
    // The answer is kept in a member because a reference is returned and the lines are gone by
    // then. It is overwritten on every call, also when the caller passes a hierarchy and gets that
    // one back.
    organized_ = lines.OrganizeCurves(t, hier);
    return hier ? *hier : organized_;
}

// Only the mapping switch is copied. The rendering settings are a reference, so each caller
// decides whether to share or clone them.
void ShapeObject::CopyBaseData(ShapeObject& from) { genUVs_ = from.genUVs_; }

void ShapeObject::CloneShapeInto(ShapeObject& clone, RemapDir& remap) {
    clone.CopyBaseData(*this);
    // Cloned through the remap directory, so the copy does not share this shape's settings object;
    // a shape without settings gives a clone without them.
    if (GetRenderParams()) clone.ReplaceReference(0, remap.CloneRef(GetRenderParams()));
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) clone.SetChannelValidity(c, ChannelValidity(0, c));
    BaseClone(this, &clone, remap);
}

namespace {
constexpr USHORT kShapeBaseChunk = 0x2800;  // 4 bytes: bit 0 generates mapping coordinates
}  // namespace

IOResult ShapeObject::Save(ISave* isave) {
    // A fixed 32-bit type keeps the chunk at 4 bytes, whatever the size of bool.
    const std::uint32_t flags = genUVs_ ? 1u : 0u;
    return isave->WriteChunk(kShapeBaseChunk, flags);
}

IOResult ShapeObject::Load(ILoad* iload) {
    // The ID is only peeked at, so a chunk of another kind stays unopened for the derived class.
    // If several base chunks follow one another, the last one decides.
    while (iload->PeekNextChunkID() == kShapeBaseChunk) {
        std::uint32_t flags = 0;
        unsigned long read = 0;
        IOResult res = iload->OpenChunk();
        // Each step runs only if the one before succeeded, so a failed open or read leaves the
        // switch as it was and its result is returned.
        if (res == IO_OK) res = iload->Read(&flags, sizeof flags, &read);
        // Only bit 0 counts: a value of 3 turns the switch on, a value of 2 turns it off.
        if (res == IO_OK) genUVs_ = (flags & 1u) != 0;
        if (res == IO_OK) res = iload->CloseChunk();
        if (res != IO_OK) return res;
    }
    return IO_OK;
}
