#include "host/objects/MeshedObject.h"

#include "host/foundation/ByteReader.h"
#include "host/foundation/ByteWriter.h"
#include "host/foundation/ISave.h"
#include "host/objects/TriObject.h"

using tavlo::ByteReader;
using tavlo::ByteWriter;
using tavlo::LoadChunks;

MeshedObject::MeshedObject(const Kind& kind) : kind_(kind) {}

MeshedObject::~MeshedObject() {
    if (shown_) shown_->DeleteThis();
}

Class_ID MeshedObject::ClassID() { return kind_.classID; }
BOOL MeshedObject::IsSubClassOf(Class_ID classID) {
    return classID == kind_.classID || GeomObject::IsSubClassOf(classID);
}
void MeshedObject::GetClassName(WStr& s) const { s = kind_.className; }
const wchar_t* MeshedObject::GetObjectName() { return kind_.objectName; }

ReferenceTarget* MeshedObject::Clone(RemapDir& remap) {
    MeshedObject* clone = CopyData();
    for (int c = 0; c < NUM_VALIDITY_CHANNELS; ++c) clone->SetChannelValidity(c, ChannelValidity(0, c));
    BaseClone(this, clone, remap);
    return clone;
}

IOResult MeshedObject::Save(ISave* isave) {
    ByteWriter out;
    WriteData(out);
    return isave->WriteChunk(kind_.dataChunk, out.Data(), out.Size());
}

IOResult MeshedObject::Load(ILoad* iload) {
    return LoadChunks(*iload, kind_.dataChunk, kind_.damaged, [this](ByteReader& in) { return ReadData(in); });
}

TriObject* MeshedObject::Shown() {
    // The pointer is tested first because shownVersion_ starts at 0: a data version of 0 would
    // otherwise match before any mesh was built.
    if (shown_ && shownVersion_ == DataVersion()) return shown_;
    if (!shown_) shown_ = CreateNewTriObject();
    // The mesh is rebuilt inside the same object, so a reference from GetTriMesh then sees the new
    // contents.
    BuildTriMesh(shown_->mesh);
    shownVersion_ = DataVersion();
    return shown_;
}

const Mesh& MeshedObject::GetTriMesh() { return Shown()->mesh; }

int MeshedObject::IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) {
    return Shown()->IntersectRay(t, ray, at, norm);
}

int MeshedObject::CanConvertToType(Class_ID obtype) {
    return obtype == ClassID() || obtype == triObjectClassID ? 1 : 0;
}

Object* MeshedObject::ConvertToType(TimeValue t, Class_ID obtype) {
    if (obtype == ClassID()) return this;
    if (obtype != triObjectClassID) return nullptr;
    TriObject* tri = CreateNewTriObject();
    // Copied, because the caller frees the new object while the kept mesh goes on serving the
    // display.
    tri->mesh = GetTriMesh();
    // New channels are valid forever, so the source's topology and geometry times have to be
    // carried over.
    tri->SetChannelValidity(TOPO_CHAN_NUM, ChannelValidity(t, TOPO_CHAN_NUM));
    tri->SetChannelValidity(GEOM_CHAN_NUM, ChannelValidity(t, GEOM_CHAN_NUM));
    return tri;
}

bool MeshedObject::PrepareDisplay(const TavloSDK::Graphics::UpdateDisplayContext& prepareDisplayContext) {
    return Shown()->PrepareDisplay(prepareDisplayContext);
}

bool MeshedObject::UpdatePerNodeItems(const TavloSDK::Graphics::UpdateDisplayContext& updateDisplayContext,
                                      TavloSDK::Graphics::UpdateNodeContext& nodeContext,
                                      TavloSDK::Graphics::IRenderItemContainer& targetRenderItemContainer) {
    return Shown()->UpdatePerNodeItems(updateDisplayContext, nodeContext, targetRenderItemContainer);
}

int MeshedObject::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    return Shown()->HitTest(t, inode, type, crossing, flags, p, vpt);
}

int MeshedObject::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    return Shown()->Display(t, inode, vpt, flags);
}

void MeshedObject::GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    Shown()->GetLocalBoundBox(t, inode, vpt, box);
}

void MeshedObject::GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL useSel) {
    Shown()->GetDeformBBox(t, box, tm, useSel);
}

BaseInterface* MeshedObject::GetInterfaceByID(Interface_ID id) {
    // The cast picks the display base of this object, which has two base classes, before the
    // pointer is returned as a BaseInterface.
    if (id == TavloSDK::Graphics::IOBJECT_DISPLAY_INTERFACE_ID) return static_cast<IObjectDisplay*>(this);
    return GeomObject::GetInterfaceByID(id);
}
