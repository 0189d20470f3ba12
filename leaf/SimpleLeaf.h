// SimpleLeaf: one ordinary object presented as a component container with a
// single member. The leaf is a shape object of its own that holds the wrapped
// object as its reference 1 and passes almost every object operation on to
// it, directly or to its evaluated form. Its IComponent is empty and reports
// a leaf; its material-ID part keeps one ID for the whole leaf. A leaf made
// temporary deletes itself at the first DisposeTemporary().
#pragma once

#include "component/IComponent.h"
#include "host/foundation/Box3.h"
#include "host/objects/Object.h"
#include "host/windows/WinTypes.h"
#include "export/CompositeExport.h"
#include "materialids/ICompositeSubMtlAPI.h"

// The wrapped object of a leaf; following it repeatedly reaches the innermost one.
constexpr ULONG I_LEAF_OBJECT = 0x1340;

class COMPOSITE_API SimpleLeaf : public ShapeObject, public IComponent, public ICompositeSubMtlAPI {
public:
    // Wraps object (through reference 1); a temporary leaf deletes itself at
    // its first DisposeTemporary().
    SimpleLeaf(Object* object, bool temporary);
    // An empty leaf, not temporary; for cloning and loading.
    SimpleLeaf();
    ~SimpleLeaf() override;

    // A new leaf around obj. With replace, every reference that pointed at
    // obj is moved to the new leaf first (temporary then does not apply);
    // null, nothing changed, when the leaf would nest obj's chain deeper
    // than NestingDepth::kMax.
    static Object* CreateLeaf(Object* obj, bool replace, bool temporary);

    static const Class_ID m_classid;
    // The "Message" page shown instead of the parameters of a wrapped object
    // that has sub-object levels, while it exists; one for all leaves.
    static HWND leafMessageRollup;

    // ---- the host's object operations, in the host's order
    void GetClassName(WStr& s) const override;
    Class_ID ClassID() override;
    SClass_ID SuperClassID() override;
    void FreeCaches() override;
    // Turn the end-result display off (on) and pass on to the wrapped object
    // (leaf/SimpleLeafEditParams.cpp); a wrapped object with sub-object
    // levels is not opened: the leaf shows the "Message" page instead, kept
    // across closes without flag bit 0.
    void BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev = nullptr) override;
    void EndEditParams(IObjParam* ip, ULONG flags, Animatable* next = nullptr) override;
    void* GetInterface(ULONG id) override;
    int NumSubs() override;
    Animatable* SubAnim(int i) override;
    WStr SubAnimName(int i) override;
    BOOL CanTransferReference(int i) override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    IOResult Save(ISave* isave) override;
    IOResult Load(ILoad* iload) override;
    // A change of the wrapped object's geometry or display (parts 0x1002)
    // empties the cached box; the wrapped object's deletion empties the
    // leaf and is passed on to its dependents as a change of every part.
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override;
    ReferenceTarget* Clone(RemapDir& remap) override;
    const wchar_t* GetObjectName() override;
    int IsRenderable() override;
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) override;
    ObjectState Eval(TimeValue t) override;
    Interval ObjectValidity(TimeValue t) override;
    int NumPipeBranches(bool selectedOnly = true) override;
    Object* GetPipeBranch(int i, bool selectedOnly = true) override;
    int HasUVW(int mapChannel) override;
    int HasUVW() override;
    void SetGenUVW(int mapChannel, BOOL sw) override;
    void SetGenUVW(BOOL sw) override;
    BOOL IsShapeObject() override;
    void InitNodeName(WStr& s) override;
    int IsMappable() override;
    int NumMapChannels() override;
    int NumMapsUsed() override;
    INode* GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly = true) override;
    void ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                     const Matrix3& tm, int channel = 1) override;
    int CanConvertToType(Class_ID obtype) override;
    // The wrapped object's conversion. When that is the wrapped object itself,
    // the caller gets a copy of it: the caller frees whatever is not the
    // object it asked (the leaf), and the wrapped object must stay.
    Object* ConvertToType(TimeValue t, Class_ID obtype) override;
    Class_ID PreferredCollapseType() override;
    void GetCollapseTypes(Tab<Class_ID>& clist, Tab<WStr*>& nlist) override;
    // In the viewport (leaf/SimpleLeafDisplay.cpp) the leaf is its evaluated
    // object; without a wrapped object it draws and hits nothing. The
    // component-level hit test is the evaluated object's object-level one.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags, ModContext* mc) override;
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    // The local box placed by the node's object transform; an empty local
    // box leaves box as it was.
    void GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    // The evaluated object's box, cached over the wrapped object's validity
    // until a change empties it; without a wrapped object box is left as it
    // was.
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    void GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm = nullptr, BOOL useSel = 0) override;
    // Null (needDelete cleared) without a wrapped object.
    Mesh* GetRenderMesh(TimeValue t, INode* inode, View& view, BOOL& needDelete) override;
    // 0 without a wrapped object or when it is not a shape.
    int AttachShape(TimeValue t, INode* thisNode, INode* attachNode, BOOL weldEnds = 0,
                    float weldThreshold = 0.0f) override;

    // The wrapped object's sub-object editing, passed on unchanged; without
    // one nothing happens (index 0). The leaf itself has no sub-object
    // levels: NumSubObjTypes, GetSubObjType, GetSubObjectLevel and
    // ActivateSubobjSel keep the host's answers (0, null, 0, nothing).
    void Snap(TimeValue t, INode* inode, SnapInfo* snap, IPoint2* p, ViewExp* vpt) override;
    void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    void Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin = 0) override;
    void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    void TransformStart(TimeValue t) override;
    int SubObjectIndex(HitRecord* hitRec) override;
    void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;

    // The wrapped shape's curves, passed on unchanged. Without a wrapped
    // shape the leaf answers as a shape without curves.
    int NumberOfCurves() override;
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
    void MakeBezier(TimeValue t, BezierShape& shape) override;
    void MakePolyShape(TimeValue t, PolyShape& shape, int steps = -1, BOOL optimize = 0) override;
    int MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType) override;
    int MakeCap(TimeValue t, PatchCapInfo& capInfo) override;
    ShapeHierarchy& OrganizeCurves(TimeValue t, ShapeHierarchy* hier = nullptr) override;

    // ---- IComponent: a leaf holds no components of its own, so adding,
    // removing and selecting do nothing (the adds answer false)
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
    using ShapeObject::ClearSelection;
    int GetSubSelectionCount() override;

    // ---- ICompositeSubMtlAPI; the modifier context is not used
    unsigned short GetNextAvailMtlID(ModContext* mc) override;
    int HasFaceSelection(ModContext* mc) override;
    void SetSelFaceMtlID(ModContext* mc, unsigned short id, int resetUnSel) override;
    int GetSelFaceUniqueMtlID(ModContext* mc) override;
    int GetSelFaceAnyMtlID(ModContext* mc) override;
    int GetMaxMtlID(ModContext* mc) override;
    int GetMtlIDSet(ModContext* mc, int filter, std::set<unsigned short>& ids, bool& incomplete) override;
    // Keeps id as the leaf's own and tells the dependents; when telling them
    // runs out of memory (std::bad_alloc), the leaf keeps the ID it had.
    bool SetMtlID(ModContext* mc, unsigned short id) override;

    Object* GetLeafObject() const { return leafObject; }
    bool IsTemporary() const { return isTemporary; }

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    // The material IDs of the wrapped object, read without evaluating it;
    // false when it reported none.
    bool CollectWrappedMtlIDs(std::set<unsigned short>& ids);
    // The wrapped object as a shape, or null.
    ShapeObject* WrappedShape() const;

protected:

    Object* leafObject = nullptr;
    bool isTemporary = false;
    MtlID assignedMtlID = 0xFFFF;  // none
    Box3 bboxCache;                // empty: not computed
    Interval bboxValid;            // the times bboxCache holds for
};
