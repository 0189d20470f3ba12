// SimpleLeaf: one ordinary object presented as a component container with a
// single member. The leaf is a shape object of its own that holds the wrapped
// object as its reference 1 and passes almost every object operation on to
// it, directly or to its evaluated form. Its IComponent is empty and reports
// a leaf; its material-ID part keeps one ID for the whole leaf. A leaf made
// temporary deletes itself at the first DisposeTemporary().
#pragma once

#include "component/IComponent.h"
#include "export/CompositeExport.h"
#include "host/foundation/Box3.h"
#include "host/objects/Object.h"
#include "host/windows/WinTypes.h"
#include "materialids/ICompositeSubMtlAPI.h"

/// The interface ID under which a leaf answers its wrapped object
/// (GetInterface(I_LEAF_OBJECT)); following it repeatedly reaches the innermost
/// one.
/// @ingroup leaf
constexpr ULONG I_LEAF_OBJECT = 0x1340;

/// One ordinary object presented as a component container with a single member.
/// The leaf is a shape object of its own that holds the wrapped object as its
/// reference 1 and passes almost every object operation on to it, directly or
/// to its evaluated form. Its IComponent is empty and reports a leaf; its
/// material-ID part keeps one ID for the whole leaf. A leaf made temporary
/// deletes itself at the first DisposeTemporary().
///
/// Without a wrapped object, or past the nesting bound in a walk under way, a
/// passed-on query answers nothing: 0, null, an empty box, as each member says.
/// @ingroup leaf
class COMPOSITE_API SimpleLeaf : public ShapeObject, public IComponent, public ICompositeSubMtlAPI {
public:
    /// Wraps object (through reference 1); a temporary leaf deletes itself at
    /// its first DisposeTemporary(). An object that would nest deeper than
    /// kMaxNestingLevels is not taken: the leaf stays empty.
    SimpleLeaf(Object* object, bool temporary);
    /// An empty leaf, not temporary; for cloning and loading.
    SimpleLeaf();
    /// Drops the wrapped object, outside any undo.
    ~SimpleLeaf() override;

    /// A new leaf around obj, owned as any new object is. With replace, every
    /// reference that pointed at obj is moved to the new leaf first (temporary
    /// then does not apply). Null, nothing changed, when the leaf would nest
    /// obj's chain deeper than kMaxNestingLevels.
    static Object* CreateLeaf(Object* obj, bool replace, bool temporary);

    /// The leaf's class ID, under which a scene file finds its class
    /// descriptor.
    static const Class_ID m_classid;
    /// The "Message" page shown instead of the parameters of a wrapped object
    /// that has sub-object levels, while it exists (else null); one for all
    /// leaves.
    static HWND leafMessageRollup;

    // ---- the host's object operations, in the host's order
    /// "SimpleLeaf".
    void GetClassName(WStr& s) const override;
    /// m_classid.
    Class_ID ClassID() override;
    /// The wrapped object's super class; GEOMOBJECT_CLASS_ID without one.
    SClass_ID SuperClassID() override;
    /// Passes the call on to the wrapped object.
    void FreeCaches() override;
    /// Turns the end-result display off and opens the wrapped object's
    /// parameters; a wrapped object with sub-object levels is not opened: the
    /// leaf shows the "Message" page instead, kept across closes unless flags
    /// has bit 0 clear.
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev = nullptr) override;
    /// Closes what BeginEditParams opened and turns the end-result display back
    /// on.
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next = nullptr) override;
    /// The leaf's IComponent for I_COMPONENT, its wrapped object for
    /// I_LEAF_OBJECT (null when empty), else what the shape answers.
    void* GetInterface(ULONG id) override;
    /// 2 with a wrapped object (the shape's own and the object), 1 without.
    int NumSubs() override;
    /// The shape's own sub-animatable for 0, the wrapped object (or null)
    /// otherwise.
    Animatable* SubAnim(int i) override;
    /// The wrapped object's name for 1 ("Empty Leaf" without one), the shape's
    /// own for 0.
    WStr SubAnimName(int i) override;
    /// False for reference 1: the wrapped object is never handed to another
    /// maker.
    BOOL CanTransferReference(int i) override;
    /// 2: the shape's own reference and the wrapped object.
    int NumRefs() override;
    /// The shape's own reference for 0, the wrapped object for 1.
    ReferenceTarget* GetReference(int i) override;
    /// Writes the shape's chunks, then the leaf's version and, when one is
    /// given, its material ID. The wrapped object is saved as reference 1.
    IOResult Save(ISave* isave) override;
    /// Reads what Save wrote; an older version marks the load obsolete. Answers
    /// the first failure of the stream.
    IOResult Load(ILoad* iload) override;
    /// A change of the wrapped object's geometry or display (parts 0x1002)
    /// empties the cached box; the wrapped object's deletion empties the leaf
    /// and is passed on to its dependents as a change of every part. A change
    /// stops (REF_STOP) above the nesting bound.
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;
    /// A new leaf around a clone (through remap) of the wrapped object,
    /// temporary as this one is; null past the nesting bound.
    ReferenceTarget* Clone(RemapDir& remap) override;
    /// The wrapped object's name; null without one.
    const wchar_t* GetObjectName() override;
    /// Whether the wrapped object renders; 0 without one.
    int IsRenderable() override;
    /// The wrapped object's hit of ray, in its own space; 0 without one.
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) override;
    /// The wrapped object evaluated at t (its pipeline's result): the leaf
    /// shows that; an empty state without one.
    ObjectState Eval(TimeValue t) override;
    /// The wrapped object's validity at t; FOREVER without one, NEVER past the
    /// nesting bound.
    Interval ObjectValidity(TimeValue t) override;
    /// The wrapped object's pipeline branches (all of them, whatever
    /// selectedOnly says); 0 without one.
    int NumPipeBranches(bool selectedOnly = true) override;
    /// The wrapped object's branch i; null without one.
    Object* GetPipeBranch(int i, bool selectedOnly = true) override;
    /// Whether the wrapped object has coordinates on mapChannel; 0 without one.
    int HasUVW(int mapChannel) override;
    /// HasUVW(1).
    int HasUVW() override;
    /// Switches the wrapped object's generated coordinates on mapChannel.
    void SetGenUVW(int mapChannel, BOOL sw) override;
    /// SetGenUVW(1, sw).
    void SetGenUVW(BOOL sw) override;
    /// Whether the wrapped object is a shape; false without one.
    BOOL IsShapeObject() override;
    /// The name the wrapped object gives a new node; s as it was without one.
    void InitNodeName(WStr& s) override;
    /// Whether the wrapped object can take a mapping; 0 without one.
    int IsMappable() override;
    /// The wrapped object's map channels; 0 without one.
    int NumMapChannels() override;
    /// The wrapped object's map channels in use; 0 without one.
    int NumMapsUsed() override;
    /// The wrapped object's answer for branch i; null without one.
    INode* GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly = true) override;
    /// Applies the mapping to the wrapped object.
    void ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                     const Matrix3& tm, int channel = 1) override;
    /// Whether the wrapped object converts to obtype; 0 without one.
    int CanConvertToType(Class_ID obtype) override;
    /// The wrapped object's conversion. When that is the wrapped object itself,
    /// the caller gets a copy of it: the caller frees whatever is not the
    /// object it asked (the leaf), and the wrapped object must stay. Null
    /// without a wrapped object or past the nesting bound.
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    /// The wrapped object's preferred type; the shape's without one.
    Class_ID PreferredCollapseType() override;
    /// The wrapped object's collapse types, appended to clist and nlist.
    void GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) override;
    /// The object-level hit test below: the component-level hit test is the
    /// evaluated object's object-level one.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override;
    /// The evaluated object's hit test; 0 without a wrapped object.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    /// The wrapped object's own sub-object display; 0 without one.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags, ModContext* mc) override;
    /// Draws the evaluated object: in the viewport the leaf is its evaluated
    /// object. 0, nothing drawn, without a wrapped object.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    /// The local box placed by the node's object transform; an empty local box
    /// leaves box as it was.
    void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    /// The evaluated object's box, cached over the wrapped object's validity
    /// until a change empties it; without a wrapped object box is left as it
    /// was.
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    /// The evaluated object's deformation box; box as it was without a wrapped
    /// object.
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;
    /// The wrapped object's render mesh, needDelete as it sets it; null
    /// (needDelete cleared) without a wrapped geometric object.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    /// The wrapped shape's attach; 0 without a wrapped object or when it is not
    /// a shape.
    int AttachShape(TimeValue t, INode* thisNode, INode* attachNode, BOOL weldEnds = 0,
                    float weldThreshold = 0.0f) override;

    /// @name Sub-object editing
    /// The wrapped object's sub-object editing, passed on unchanged; without
    /// one nothing happens (index 0). The leaf itself has no sub-object
    /// levels: NumSubObjTypes, GetSubObjType, GetSubObjectLevel and
    /// ActivateSubobjSel keep the host's answers (0, null, 0, nothing).
    /// @{

    /// Snaps to the wrapped object.
    void Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    /// Moves the wrapped object's sub-object selection.
    void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    /// Rotates the wrapped object's sub-object selection.
    void Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin = 0) override;
    /// Scales the wrapped object's sub-object selection.
    void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    /// Tells the wrapped object that a transform of its selection starts.
    void TransformStart(TimeValue t) override;
    /// The wrapped object's index for the hit; 0 without one.
    int SubObjectIndex(HitRecord* hitRec) override;
    /// The wrapped object's sub-object centres, reported to cb.
    void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    /// The wrapped object's sub-object matrices, reported to cb.
    void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    /// @}

    /// @name The wrapped shape
    /// The wrapped shape's curves, passed on unchanged. Without a wrapped
    /// shape the leaf answers as a shape without curves.
    /// @{

    /// The wrapped shape's curves.
    int NumberOfCurves() override;
    /// The vertices of curve (of all curves for a negative one).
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
    /// Whether the wrapped shape gives Bezier curves.
    int CanMakeBezier() override;
    /// The wrapped shape's Bezier curves, into shape.
    void MakeBezier(TimeValue t, BezierShape& shape) override;
    /// The wrapped shape stepped into lines.
    void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -1, BOOL optimize = 0) override;
    /// The wrapped shape's mesh cap; answers whether it could make one.
    int MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType) override;
    /// The wrapped shape's patch cap; answers whether it could make one.
    int MakeCap(TimeValue t, PatchCapInfo& capInfo) override;
    /// The nesting of the wrapped shape's closed curves, as it answers it.
    ShapeHierarchy& OrganizeCurves(TimeValue t, ShapeHierarchy* hier = nullptr) override;
    /// @}

    /// @name IComponent
    /// A leaf holds no components of its own, so adding, removing and
    /// selecting do nothing (the adds answer false).
    /// @{

    void DisposeTemporary() override;
    void Remove(ComponentIterator& it) override;
    bool Add(TimeValue t, INode* node, Matrix3& tm, bool consume) override;
    bool Add(TimeValue t, Object* obj, const WStr& name, Matrix3& value, Matrix3& newParent, Matrix3& oldParent,
             Control* ctrl) override;
    ComponentIterator* MakeIterator() override;
    ComponentIterator* MakeReverseIterator() override;
    Object* MakeLeaf(Object* obj, bool replace) override;
    bool IsLeaf() override;
    void SelectOp(int index, int select) override;
    void ClearSelection() override;
    /// The shape's ClearSelection(int level), beside the component one.
    using ShapeObject::ClearSelection;
    int GetSubSelectionCount() override;
    /// @}

    /// @name ICompositeSubMtlAPI
    /// One material ID for the whole leaf; the modifier context is not used.
    /// @{

    /// 0: a leaf has one ID for the whole object.
    unsigned short GetNextAvailMtlID(ModContext* mc) override;
    /// 1: the whole leaf counts as selected for an ID.
    int HasFaceSelection(ModContext* mc) override;
    /// Keeps id as the leaf's own, without telling the dependents (SetMtlID
    /// does).
    void SetSelFaceMtlID(ModContext* mc, unsigned short id, int resetUnSel) override;
    /// GetSelFaceAnyMtlID: the whole leaf is the selection.
    int GetSelFaceUniqueMtlID(ModContext* mc) override;
    /// The one ID the leaf uses (its own, else the wrapped object's); 0 when it
    /// uses none, -1 when the wrapped object uses several.
    int GetSelFaceAnyMtlID(ModContext* mc) override;
    /// The highest ID the leaf uses; 0 when it uses none.
    int GetMaxMtlID(ModContext* mc) override;
    /// Adds the leaf's own ID, or without one the wrapped object's IDs, read
    /// without evaluating it, to ids; filter is not used (the whole leaf is one
    /// part). Sets incomplete when the wrapped object reports no IDs.
    int GetMtlIDSet(ModContext* mc, int filter, std::set<unsigned short>& ids, bool& incomplete) override;
    /// Keeps id as the leaf's own and tells the dependents; always answers
    /// true. When telling them runs out of memory (std::bad_alloc), the leaf
    /// keeps the ID it had.
    bool SetMtlID(ModContext* mc, unsigned short id) override;
    /// @}

    /// The wrapped object; null for an empty leaf.
    Object* GetLeafObject() const { return leafObject; }
    /// Whether the leaf deletes itself at its first DisposeTemporary().
    bool IsTemporary() const { return isTemporary; }

protected:
    /// The host's store: reference 1 is the wrapped object, which is not taken
    /// when it would nest too deep (outside undo and redo).
    void SetReference(int i, RefTargetHandle target) override;

private:
    // The material IDs of the wrapped object, read without evaluating it;
    // false when it reported none.
    bool CollectWrappedMtlIDs(std::set<unsigned short>& ids);
    // The wrapped object as a shape, or null.
    ShapeObject* WrappedShape() const;

protected:
    /// The wrapped object (reference 1), or null.
    Object* leafObject = nullptr;
    /// Whether DisposeTemporary deletes the leaf.
    bool isTemporary = false;
    /// The leaf's own material ID; 0xFFFF for none.
    MtlID assignedMtlID = 0xFFFF;  // none
    /// The evaluated object's local box; empty: not computed.
    Box3 bboxCache;  // empty: not computed
    /// The times bboxCache holds for.
    Interval bboxValid;  // the times bboxCache holds for
};
