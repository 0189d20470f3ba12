// CompositeBase: an object the host sees as one object while it holds
// several component objects.
#pragma once

#include "component/IComponent.h"
#include "host/objects/ObjectState.h"
#include "refarray/RefArrayBase.h"

#include <vector>

class BezierShape;
class HitRecord;
class Mesh;
class SetXFormPacket;
class View;
namespace tavlo {
class ComponentRecords;
}  // namespace tavlo

/// An object the host sees as one shape or geometry object while it holds
/// several component objects. It keeps no storage of its own: it reaches its
/// components only through its IComponent part, by walking a fresh iterator
/// from MakeIterator() (or the view Records() gives). A derived class
/// (SimpleComposite) stores the components and implements IComponent and
/// the pure members below.
///
/// Every walk over the components counts nesting: a composite nested deeper
/// than kMaxNestingLevels in the walk under way answers as if it had no
/// components (0, nothing drawn, an empty box).
/// @ingroup compositebase
class COMPOSITE_API CompositeBase : public RefArrayBase, public IComponent {
public:
    /// The situations in which isCompositeAuthority is asked.
    enum authority_context {
        authority_display = 0  ///< drawing in a viewport
    };

    /// A composite without components, at object level.
    CompositeBase();
    ~CompositeBase() override;

    /// Deletes the object (with delete): the host's way to destroy it.
    void DeleteThis() override;
    /// SHAPE_CLASS_ID (0x40) when something with a class of its own refers
    /// to this object and the components count as a shape at time 0
    /// (HasOnlyShapeOperands); GEOMOBJECT_CLASS_ID (0x10) otherwise.
    SClass_ID SuperClassID() override;

    /// @name Viewport display and boxes
    /// Each visible component is drawn and hit as its evaluated object,
    /// placed by a temporary node carrying its transform; in box mode
    /// (rendering limit 0x2000) the composite draws and hit-tests its local
    /// box instead.
    /// @{

    /// Hit-tests the components at the "Component" level: one hit logged
    /// per component hit, its information value the component's index,
    /// which SubObjectIndex reads back. Hidden components are skipped, and
    /// HIT_SELONLY / HIT_UNSELONLY in flags keep to the selected or the
    /// unselected ones. Answers the sum of the components' results (nonzero
    /// when anything was hit); 0 without a viewport.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override;
    /// Hit-tests the composite as one object through inode: nonzero when a
    /// visible component (or, in box mode, the box) was hit. 0 without a
    /// node or a viewport.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    /// Draws nothing: at sub-object level with a modifier context the
    /// components are drawn by the other Display. Answers 0.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags, ModContext* mc) override;
    /// Draws the visible components through inode, in the colours
    /// isCompositeAuthority decides; answers the sum of the components'
    /// results, 0 in box mode and without a node or a viewport.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    /// The local box placed by inode's object transform; a box passed in
    /// stays as it is when the local box is empty.
    void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    /// GetDeformBBox with the identity; inode and vpt are not used.
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    /// The index of the component that a hit record of the "Component"
    /// level names (its information value); 0 for a null record.
    int SubObjectIndex(HitRecord* hitRec) override;
    /// @}

    /// @name Mapping
    /// Only channel 1 has a flag, the shape's generate-coordinates switch,
    /// which SetGenUVW also passes to the components.
    /// @{

    /// Whether channel 1's generated coordinates are switched on; 0 for any
    /// other channel.
    int HasUVW(int mapChannel) override;
    /// HasUVW(1).
    int HasUVW() override;
    /// Switches channel 1's generated coordinates, for the composite and,
    /// while it is a shape, for its visible shape components; other
    /// channels are ignored.
    void SetGenUVW(int mapChannel, BOOL sw) override;
    /// SetGenUVW(1, sw).
    void SetGenUVW(BOOL sw) override;
    /// @}

    /// The nearest hit of ray on a visible component's object nearer than
    /// at, the ray taken as it is (no component transform); answers whether
    /// there was one, with at and norm set to it.
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) override;
    /// The composite itself: it is its own evaluated object.
    ObjectState Eval(TimeValue t) override;
    /// Adds to box the boxes of the visible components (only the selected
    /// ones when useSel is set and one is selected), each placed by its
    /// controller's transform and then by tm.
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;
    /// Whether some visible component's base object can take a mapping.
    int IsMappable() override;
    /// 1 when the composite is mappable (IsMappable), else 0.
    int NumMapChannels() override;
    /// 1 when some visible component's base object uses a map channel, else 0.
    int NumMapsUsed() override;
    /// Applies the mapping to every visible component's base object that
    /// can take it.
    void ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                     const Matrix3& tm, int channel = 1) override;

    /// @name Conversion
    /// Converts through a triangle mesh made of the combined meshes, or, for
    /// a composite of shapes only, through a spline shape made of the
    /// combined shapes. The caller owns the result.
    /// @{

    /// Whether ConvertToType can make obtype: what a triangle mesh converts
    /// to, and, while the composite is a shape, what a spline shape does.
    int CanConvertToType(Class_ID obtype) override;
    /// A new object of class obtype made from the combined components, owned
    /// by the caller; null when obtype cannot be made or the composite nests
    /// too deep.
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    /// A spline shape's class for a composite of shapes only, a triangle
    /// mesh's otherwise.
    Class_ID PreferredCollapseType() override;
    /// The host's collapse types, and for a shape the NURBS curve type too;
    /// the names appended to nlist are the caller's to delete.
    void GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) override;
    /// A new mesh of the combined render meshes, with needDelete set: the
    /// caller deletes it.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    /// Refuses (0): another shape is attached as a component with Add instead.
    int AttachShape(TimeValue t, INode* thisNode, INode* attachNode, BOOL weldEnds = 0,
                    float weldThreshold = 0.0f) override;
    /// @}

    /// @name Component level
    /// A drag step goes to the controller of every selected component,
    /// hidden ones included, relative to partm; a component without a
    /// controller never moves, and components that share a controller move
    /// once.
    /// @{

    /// Moves the selected components by val, in tmAxis's space.
    void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    /// Rotates the selected components by val, about their own origins with
    /// localOrigin, else about tmAxis's.
    void Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin = 0) override;
    /// Scales the selected components by val, about their own origins with
    /// localOrigin, else about tmAxis's.
    void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    /// Reports to cb one centre per selected component with a controller,
    /// hidden ones included: the translation of its transform at t placed by
    /// node's object transform, with the component's index. mc is not used.
    void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    /// Reports to cb one matrix per selected component with a controller,
    /// as GetSubObjectCenters reports its centre.
    void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    /// @}

    /// @name The composite as one shape
    /// Its shape components are its visible components whose base object is
    /// a shape; their curves are numbered one after another in component
    /// order, and a curve query goes to the component holding the curve,
    /// with the curve's number there, answered in that component's own space
    /// (no component transform). A curve that no component holds answers 0,
    /// the origin or a zero length. With the composite not a shape there are
    /// no curves.
    /// @{

    /// The curves of all shape components together.
    int NumberOfCurves() override;
    /// The vertices of curve; for a negative curve, all shape components'
    /// vertices together.
    int NumberOfVertices(TimeValue t, int curve = -1) override;
    /// Whether curve is closed.
    int CurveClosed(TimeValue t, int curve) override;
    /// The pieces (segments) of curve.
    int NumberOfPieces(TimeValue t, int curve) override;
    /// The point at param along curve.
    Point3 InterpCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    /// The tangent at param along curve.
    Point3 TangentCurve3D(TimeValue t, int curve, float param, int ptype = PARAM_SIMPLE) override;
    /// The point at param along one piece of curve.
    Point3 InterpPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE) override;
    /// The tangent at param along one piece of curve.
    Point3 TangentPiece3D(TimeValue t, int curve, int piece, float param, int ptype = PARAM_SIMPLE) override;
    /// The length of curve.
    float LengthOfCurve(TimeValue t, int curve) override;
    /// The material ID of one piece of curve.
    MtlID GetMatID(TimeValue t, int curve, int piece) override;
    /// Whether MakeBezier gives curves: while the composite is a shape.
    int CanMakeBezier() override;
    /// Appends each shape component's curves, placed by its transform at t,
    /// to shape (what was in shape stays), then clears shape's selections.
    void MakeBezier(TimeValue t, BezierShape& shape) override;
    /// The combined shape (each component placed by its transform) stepped
    /// into lines: steps per segment (-1: each component's own), optimized
    /// when asked.
    void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -1, BOOL optimize = 0) override;
    /// Caps the combined shape's closed curves with a mesh; answers whether
    /// it could.
    int MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType) override;
    /// Caps the combined shape's closed curves with patches; answers whether
    /// it could.
    int MakeCap(TimeValue t, PatchCapInfo& capInfo) override;
    /// The nesting of the combined shape's closed curves, kept in the
    /// composite's own hierarchy (the same object every call, overwritten
    /// by the next), and filled into hier too when given.
    ShapeHierarchy& OrganizeCurves(TimeValue t, ShapeHierarchy* hier = nullptr) override;
    /// @}

    /// The state of one component's object evaluated at t (through its
    /// modifier pipeline).
    virtual ObjectState EvalPipeObj(TimeValue t, Object* obj) = 0;
    /// Fills mesh with the visible components' meshes, each placed by its
    /// component's transform, as one; material IDs as the components give them.
    virtual void CombineComponentMeshes(TimeValue t, Mesh& mesh) = 0;
    /// Fills shape with the visible shape components' curves, each placed by
    /// its component's transform, as one.
    virtual void CombineComponentShapes(TimeValue t, BezierShape& shape) = 0;
    /// Fills mesh with the visible components' render meshes for view, each
    /// placed by its component's transform, as one.
    virtual void CombineRenderMeshes(TimeValue t, INode* inode, View& view, Mesh& mesh) = 0;
    /// True when the composite counts as a shape at t: it has visible
    /// components and all of them are shapes.
    virtual bool HasOnlyShapeOperands(TimeValue t) = 0;
    /// Whether the composite colours its components itself: only for display
    /// (authority_display), while its components are edited (flag 0x2 and a
    /// sub-object level) and no colour is chosen yet (flag 0x1000); outside
    /// the edited object (flag 0x02000000 not set) the core interface must
    /// show the end result as well.
    virtual bool isCompositeAuthority(authority_context context, int flags);
    /// True when obj is not null and reports the shape super class.
    virtual bool IsAShape(Object* obj);

protected:
    /// The direct view of the component storage through which this object's
    /// own walks run, or null (here) to walk through MakeIterator(). A class
    /// that makes its iterators yield something other than its storage
    /// answers null, so that its own walks follow its iterators.
    virtual const tavlo::ComponentRecords* Records() const;
    /// The components that a hit test of region (type, crossing, p) at t,
    /// seen through inode in vpt, could hit, in ascending order, into
    /// candidates; false (here) when every visible component must be tried.
    /// Any component left out must be one whose test would not hit.
    virtual bool HitCandidates(TimeValue t, INode* inode, int type, int crossing, IPoint2* p, ViewExp* vpt,
                               std::vector<int>& candidates);

public:
    /// Locks the components: while locked every iterator over this object is
    /// done at once, so what runs in the middle of a change sees an object
    /// without components. ComponentLock does this for a scope.
    void LockComponent();
    /// Takes the lock away, whoever set it.
    void UnlockComponent();
    /// Whether the components are locked.
    bool IsComponentLocked() const;

protected:
    /// Hands request to the controller of each selected component, or of
    /// every component with everyComponent; each commits it relative to its
    /// value. A controller shared by several components gets it once.
    void TransformComponents(TimeValue t, SetXFormPacket& request, bool everyComponent);

    int subObjLevel = 0;                       ///< 0 object level, 1 "Component"
    ShapeHierarchy* curveHierarchy = nullptr;  ///< owned; kept once built (OrganizeCurves)
};
