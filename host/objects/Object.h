// Scene objects: Object is anything that can sit at the bottom of a node's
// pipeline or inside one; GeomObject is renderable geometry; ShapeObject is a
// shape made of curves, with the shape's own rendering settings.
#pragma once

#include "host/foundation/Point3.h"
#include "host/foundation/Tab.h"
#include "host/geometry/ShapeHierarchy.h"
#include "host/geometry/Spline3D.h"
#include "host/objects/ObjectState.h"
#include "host/refs/InterfaceID.h"
#include "host/refs/Reference.h"

class BaseInterface;
class Box3;
class HitRecord;
class INode;
class ModContext;
class ViewExp;
struct IPoint2;
namespace TavloSDK {
namespace Graphics {
class IRenderItemContainer;
class UpdateDisplayContext;
class UpdateNodeContext;
}  // namespace Graphics
}  // namespace TavloSDK
class Matrix3;
class Mesh;
class Point3;
class Quat;
class Ray;
class View;
class ISubObjType;
class SnapInfo;
class SubObjAxisCallback;
class XFormModes;
class BezierShape;
class PolyShape;
class MeshCapInfo;
class PatchCapInfo;

// Validity channels of an object.
constexpr int TOPO_CHAN_NUM = 0;
constexpr int GEOM_CHAN_NUM = 1;
constexpr int TEXMAP_CHAN_NUM = 2;
constexpr int NUM_VALIDITY_CHANNELS = 3;

class HOST_API Object : public ReferenceTarget {
public:
    Object();
    ~Object() override;

    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;
    // Every object is a level of nesting.
    int NestingLevel() override { return 1; }
    // The object at the bottom of this object's modifier pipeline; an object
    // without a pipeline answers itself.
    virtual Object* FindBaseObject();
    // Whether the object is of class classID or of a class derived from it:
    // here only its own class. Classes others derive from answer their own
    // class ID too, whatever ClassID() a subclass answers.
    virtual BOOL IsSubClassOf(Class_ID classID);
    virtual BOOL IsShapeObject();
    // Two kinds of object that cannot be placed by another object's
    // transform: one whose geometry is made in world space (bound to
    // world-space modifiers), and a particle system, whose geometry the
    // system makes anew at every time rather than holding it. No by default.
    virtual BOOL IsWorldSpaceObject();
    virtual BOOL IsParticleSystem();
    // The name shown for objects of this class, and the name given to a new node.
    virtual const wchar_t* GetObjectName();
    virtual void InitNodeName(WStr& s);
    // Whether the renderer shows objects of this kind; 0 here.
    virtual int IsRenderable();
    // The nearest hit of the ray on the object at t: nonzero on a hit, with
    // the distance and the surface normal set. No hit here.
    virtual int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm);
    // What the object yields at t; the object itself here.
    virtual ObjectState Eval(TimeValue t);
    // The times around t over which Eval's answer holds: here the
    // intersection of the validity channels.
    virtual Interval ObjectValidity(TimeValue t);
    // Branches of the object's pipeline (the objects it is made of); none here.
    virtual int NumPipeBranches(bool selectedOnly = true);
    virtual Object* GetPipeBranch(int i, bool selectedOnly = true);
    // The node standing for pipeline branch i of this object; node itself here.
    virtual INode* GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly = true);

    // Mapping coordinates. Channel 1 is the one a generate-coordinates switch controls.
    virtual int HasUVW();
    virtual int HasUVW(int mapChannel);
    virtual void SetGenUVW(BOOL sw);
    virtual void SetGenUVW(int mapChannel, BOOL sw);
    virtual int IsMappable();
    virtual int NumMapChannels();
    virtual int NumMapsUsed();
    // Gives mapping coordinates in channel; does nothing here.
    virtual void ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip,
                             int swapUV, const Matrix3& tm, int channel = 1);

    // Conversion to another object class. ConvertToType answers the object
    // itself or a new one, which the caller frees with DeleteMe(); null when
    // it cannot. Here an object converts only to its own class.
    virtual int CanConvertToType(Class_ID obtype);
    virtual Object* ConvertToType(TimeValue t, Class_ID obtype);
    // Validity of one channel (TOPO_CHAN_NUM ...); forever until set. Other
    // channel numbers are ignored (and answer forever).
    virtual void SetChannelValidity(int nchan, Interval v);
    virtual Interval ChannelValidity(TimeValue t, int nchan);
    // The class a collapse of this object makes by preference; (0, 0) for none.
    virtual Class_ID PreferredCollapseType();
    // Appends the collapse choices, here the preferred collapse type with the
    // name of its class. The caller owns the appended names.
    virtual void GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist);

    // Viewport display (host/objects/ObjectDisplay.cpp). The newer graphics first
    // ask an object with a display requirement to prepare, then for each
    // node's render items; the older way calls Display with the viewport.
    // The defaults draw nothing, hit nothing and have no box.
    virtual unsigned long GetObjectDisplayRequirement() const;
    virtual bool PrepareDisplay(const TavloSDK::Graphics::UpdateDisplayContext& prepareDisplayContext);
    virtual bool UpdatePerNodeItems(const TavloSDK::Graphics::UpdateDisplayContext& updateDisplayContext,
                                    TavloSDK::Graphics::UpdateNodeContext& nodeContext,
                                    TavloSDK::Graphics::IRenderItemContainer& targetRenderItemContainer);
    // Hit tests at inode's placement: sub-object level (with the modifier
    // context; logs its hits on vpt) and object level. Nonzero on a hit.
    virtual int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                        ModContext* mc);
    virtual int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt);
    virtual int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags, ModContext* mc);
    virtual int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags);
    // The local box placed by inode's object transform.
    virtual void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box);
    virtual void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box);
    // The sub-object a hit record of this object names.
    virtual int SubObjectIndex(HitRecord* hitRec);
    // The box of the object (its selection with useSel) with its points
    // transformed by tm when given; here the local box transformed.
    virtual void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0);
    // Offers snap the object's points near pixel p as inode places them;
    // nothing here.
    virtual void Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt);

    // Sub-object editing, asked by the host while the object's parameters
    // are open. Level 0 is the object itself; an object with levels of its
    // own reports them as sub-object types and gives the host its transform
    // modes when a level is entered. The defaults have no levels, select
    // nothing, move nothing and report no centre or matrix.
    virtual void ActivateSubobjSel(int level, XFormModes& modes);
    virtual int NumSubObjTypes();
    // Null for an index outside the types.
    virtual ISubObjType* GetSubObjType(int i);
    virtual int GetSubObjectLevel();
    // hitRec is the first record of a hit list (null for none), walked with
    // HitRecord::Next(); all: every record, not only the first; invert:
    // toggle instead of setting to selected.
    virtual void SelectSubComponent(HitRecord* hitRec, BOOL selected, BOOL all, BOOL invert = 0);
    virtual void ClearSelection(int selLevel);
    // A drag of the sub-object selection: started, held (undo is about to
    // record the first change), finished or cancelled.
    virtual void TransformStart(TimeValue t);
    virtual void TransformHoldingStart(TimeValue t);
    virtual void TransformHoldingFinish(TimeValue t);
    virtual void TransformFinish(TimeValue t);
    virtual void TransformCancel(TimeValue t);
    // One step of a drag. partm places the object's space in the world;
    // tmAxis is the axis system the change is given in (world space); val
    // the offset (in tmAxis's axes), rotation or scale factors. With
    // localOrigin each sub-object turns or scales about its own origin.
    virtual void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0);
    virtual void Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin = 0);
    virtual void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0);
    // The transform gizmo asks for one centre (or one matrix) per selected
    // sub-object, in world space, given through cb with the sub-object's id.
    virtual void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc);
    virtual void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc);
    // Shift-drag cloning of the sub-object selection: started, then finished.
    virtual void CloneSelSubComponents(TimeValue t);
    virtual void AcceptCloneSelSubComponents(TimeValue t);

    // Interfaces by two-word id, null when not answered. Classes answer
    // through GetInterfaceByID, so that those answering the one-word query
    // need not repeat this one.
    using Animatable::GetInterface;
    BaseInterface* GetInterface(Interface_ID id) { return GetInterfaceByID(id); }
    virtual BaseInterface* GetInterfaceByID(Interface_ID id);

private:
    Interval chanValid_[NUM_VALIDITY_CHANNELS] = {FOREVER, FOREVER, FOREVER};
};

// The part of an object the host's editing tools talk to (sub-object hit
// tests, selection and transforms); here the object itself.
using BaseObject = Object;

class HOST_API GeomObject : public Object {
public:
    SClass_ID SuperClassID() override;
    int IsRenderable() override;
    Class_ID PreferredCollapseType() override;
    // A mesh to render: here the triangle-mesh conversion's mesh, copied into
    // a new Mesh with needDelete set (the caller deletes it); null when the
    // object does not convert to a triangle mesh.
    virtual Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete);
};

// Stored in scene files: never change.
constexpr Class_ID shapeRenderParamsClassID(0x5ab1e001, 0);

// The shape's rendering settings, held by a shape as its reference 0 so that
// instanced shapes can share them.
class HOST_API ShapeRenderParams : public ReferenceTarget {
public:
    bool renderable = false;
    float thickness = 1.0f;
    int sides = 12;

    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    Class_ID ClassID() override;
};

class HOST_API ShapeObject : public GeomObject {
public:
    ShapeObject();
    ~ShapeObject() override;

    SClass_ID SuperClassID() override;
    BOOL IsShapeObject() override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    int NumSubs() override;
    Animatable* SubAnim(int i) override;
    WStr SubAnimName(int i) override;
    // Whether the rendering settings make the shape renderable.
    int IsRenderable() override;
    Class_ID PreferredCollapseType() override;
    // Curve queries. Curves are numbered from 0; a curve is made of pieces
    // (its segments). A parameter of type PARAM_SIMPLE runs from 0 to 1 with
    // every piece an equal share; PARAM_NORMALIZED runs by length. Points
    // and tangents are in the shape's own space. A curve or piece that does
    // not exist answers 0, the origin or a zero length. The defaults are
    // those of a shape without curves.
    virtual int NumberOfCurves();
    // All curves' vertices together for a negative curve.
    virtual int NumberOfVertices(TimeValue t, int curve = -1);
    virtual int CurveClosed(TimeValue t, int curve);
    virtual int NumberOfPieces(TimeValue t, int curve);
    virtual Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE);
    virtual Point3 TangentCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE);
    virtual Point3 InterpPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE);
    virtual Point3 TangentPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE);
    virtual float LengthOfCurve(TimeValue t, int curve);
    virtual MtlID GetMatID(TimeValue t, int curve, int piece);
    // Whether MakeBezier gives the shape's curves; MakeBezier appends them
    // to shape.
    virtual int CanMakeBezier();
    virtual void MakeBezier(TimeValue t, BezierShape& shape);
    // The curves stepped into lines (steps < 0: the shape's own steps).
    virtual void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -1, BOOL optimize = 0);
    // Fill what a later cap of the shape needs; 0 when there is nothing to cap.
    virtual int MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType);
    virtual int MakeCap(TimeValue t, PatchCapInfo& capInfo);
    // Which closed curves lie inside which, filled into hier when given. The
    // answer stays valid until the next call on this shape.
    virtual ShapeHierarchy& OrganizeCurves(TimeValue t, ShapeHierarchy* hier = nullptr);
    // Joins the shape of attachNode's object into this one; 0: this shape cannot.
    virtual int AttachShape(TimeValue t, INode* thisNode, INode* attachNode, BOOL weldEnds = 0,
                            float weldThreshold = 0.0f);

    bool GetGenUVs() const { return genUVs_; }
    void SetGenUVs(bool on) { genUVs_ = on; }
    // Null until rendering settings are given.
    ShapeRenderParams* GetRenderParams() const { return renderParams_; }
    // Gives the shape its own rendering settings (through its reference 0).
    ShapeRenderParams* MakeRenderParams();
    // Copies the shape settings that are not references.
    void CopyBaseData(ShapeObject& from);
    // The shape settings that are not references, as chunk 0x2800; Load reads
    // only that chunk and leaves whatever follows it to the caller.
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;

protected:
    void SetReference(int i, RefTargetHandle target) override;
    // A derived shape's Clone: gives clone this shape's settings, a copy of
    // its rendering settings and no valid channels yet, then BaseClone.
    void CloneShapeInto(ShapeObject& clone, RemapDir& remap);

private:
    ShapeRenderParams* renderParams_ = nullptr;
    bool genUVs_ = false;
    ShapeHierarchy organized_;  // the default OrganizeCurves' answer
};
