// CompositeBase: an object the host sees as one shape or geometry object
// while it holds several component objects. It keeps no storage of its own:
// it reaches its components only through its IComponent part, by walking a
// fresh iterator from MakeIterator().
#pragma once

#include "component/IComponent.h"
#include "host/objects/ObjectState.h"
#include "refarray/RefArrayBase.h"

#include <vector>

class BezierShape;
class ComponentRecords;
class HitRecord;
class Mesh;
class SetXFormPacket;
class View;

class COMPOSITE_API CompositeBase : public RefArrayBase, public IComponent {
public:
    // The situations in which isCompositeAuthority is asked.
    enum authority_context { authority_display = 0 };

    CompositeBase();
    ~CompositeBase() override;

    void DeleteThis() override;
    // 0x40 (shape) when something with a class of its own refers to this
    // object and the components count as a shape at time 0; 0x10 otherwise.
    SClass_ID SuperClassID() override;
    // Viewport display and boxes (CompositeBaseDisplay.cpp). Each visible
    // component is drawn and hit as its evaluated object, placed by a
    // temporary node carrying its transform; in box mode (rendering limit
    // 0x2000) the composite draws and hit-tests its local box instead.
    // Component level: one hit logged per component hit, its information
    // value the component's index, which SubObjectIndex reads back.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    // Nothing is drawn at sub-object level with a modifier context.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags, ModContext* mc) override;
    // The sum of the components' results; 0 in box mode.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    // The local box by inode's object transform; a box passed in stays as it
    // is when the local box is empty.
    void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    // GetDeformBBox with the identity; inode and vpt are not used.
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    int SubObjectIndex(HitRecord* hitRec) override;
    // Mapping: only channel 1 has a flag, the shape's generate-coordinates
    // switch, which SetGenUVW also passes to the components.
    int HasUVW(int mapChannel) override;
    int HasUVW() override;
    void SetGenUVW(int mapChannel, BOOL sw) override;
    void SetGenUVW(BOOL sw) override;
    // The nearest hit on a visible component's object nearer than at, the
    // ray taken as it is (no component transform).
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) override;
    // The composite is its own evaluated object.
    ObjectState Eval(TimeValue t) override;
    // Adds to box the boxes of the visible components (only the selected
    // ones when useSel is set and one is selected), each placed by its
    // controller's transform and then by tm.
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;
    int IsMappable() override;
    int NumMapChannels() override;
    int NumMapsUsed() override;
    void ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                     const Matrix3& tm, int channel = 1) override;
    // Converts through a triangle mesh made of the combined meshes, or, for a
    // composite of shapes only, through a spline shape made of the combined
    // shapes. The caller owns the result.
    int CanConvertToType(Class_ID obtype) override;
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    Class_ID PreferredCollapseType() override;
    void GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) override;
    // A new mesh of the combined render meshes, with needDelete set.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    int AttachShape(TimeValue t, INode* thisNode, INode* attachNode, BOOL weldEnds = 0,
                    float weldThreshold = 0.0f) override;

    // Component level (CompositeBaseTransforms.cpp). A drag step goes to the
    // controller of every selected component, hidden ones included, relative
    // to partm; a component without a controller never moves.
    void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    void Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin = 0) override;
    void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    // One centre (the translation) or one matrix per selected component with
    // a controller, hidden ones included: its transform at t placed by the
    // node's object transform, reported with the component's index. The
    // modifier context is not used.
    void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;

    // The composite as one shape (CompositeBaseShape.cpp). Its shape
    // components are its visible components whose base object is a shape;
    // their curves are numbered one after another in component order, and a
    // curve query goes to the component holding the curve, with the curve's
    // number there, answered in that component's own space (no component
    // transform). A curve that no component holds answers 0, the origin or
    // a zero length. With the composite not a shape there are no curves.
    int NumberOfCurves() override;
    // For a negative curve, all shape components' vertices together.
    int NumberOfVertices(TimeValue t, int curve = -1) override;
    int CurveClosed(TimeValue t, int curve) override;
    int NumberOfPieces(TimeValue t, int curve) override;
    Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    Point3 TangentCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    Point3 InterpPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE) override;
    Point3 TangentPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE) override;
    float LengthOfCurve(TimeValue t, int curve) override;
    MtlID GetMatID(TimeValue t, int curve, int piece) override;
    int CanMakeBezier() override;
    // Appends each shape component's curves, placed by its transform at t,
    // to shape (what was in shape stays), then clears shape's selections.
    void MakeBezier(TimeValue t, BezierShape& shape) override;
    // The combined shape (each component placed by its transform) stepped.
    void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -1, BOOL optimize = 0) override;
    int MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType) override;
    int MakeCap(TimeValue t, PatchCapInfo& capInfo) override;
    // The nesting of the combined shape's closed curves, kept in the
    // composite's own hierarchy (the same object every call, overwritten
    // by the next), and filled into hier too when given.
    ShapeHierarchy& OrganizeCurves(TimeValue t, ShapeHierarchy* hier = nullptr) override;

    // The state of one component's object evaluated at t.
    virtual ObjectState EvalPipeObj(TimeValue t, Object* obj) = 0;
    // The visible components' meshes, shapes and render meshes, each placed
    // by its component's transform, as one.
    virtual void CombineComponentMeshes(TimeValue t, Mesh& mesh) = 0;
    virtual void CombineComponentShapes(TimeValue t, BezierShape& shape) = 0;
    virtual void CombineRenderMeshes(TimeValue t, INode* inode, View& view, Mesh& mesh) = 0;
    // True when the composite counts as a shape.
    virtual bool HasOnlyShapeOperands(TimeValue t) = 0;
    // Whether the composite colours its components itself: only for display,
    // while its components are edited (flag 0x2 and a sub-object level)
    // and no colour is chosen yet (flag 0x1000); outside the edited object
    // (flag 0x02000000) the core interface must show the end result as well.
    virtual bool isCompositeAuthority(authority_context context, int flags);
    // True when obj reports the shape super class.
    virtual bool IsAShape(Object* obj);

protected:
    // The direct view of the component storage through which this object's
    // own walks run, or null (here) to walk through MakeIterator(). A class
    // that makes its iterators yield something other than its storage
    // answers null, so that its own walks follow its iterators.
    virtual const ComponentRecords* Records() const;
    // The components that a hit test of region (type, crossing, p) at t,
    // seen through inode in vpt, could hit, in ascending order, into
    // candidates; false (here) when every visible component must be tried.
    // Any component left out must be one whose test would not hit.
    virtual bool HitCandidates(TimeValue t, INode* inode, int type, int crossing, IPoint2* p, ViewExp* vpt,
                               std::vector<int>& candidates);

public:

    // While locked every iterator over this object is done at once, so what
    // runs in the middle of a change sees an object without components.
    void LockComponent();
    void UnlockComponent();
    bool IsComponentLocked() const;

protected:
    // Hands request to the controller of each selected component, or of every
    // component with everyComponent; each commits it relative to its value.
    void TransformComponents(TimeValue t, SetXFormPacket& request, bool everyComponent);

    int subObjLevel = 0;                       // 0 object level, 1 "Component"
    ShapeHierarchy* curveHierarchy = nullptr;  // owned; kept once built
};
