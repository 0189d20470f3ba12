// SimpleComposite: the composite object plug-ins make or derive from. Each
// component i is column i of two reference rows (row 0 its object, row 1 its
// transform controller) with a name in componentNames and bit i of selBits
// and hiddenBits. Columns are never removed: a removed component leaves a
// hole (a null object or controller) and component numbers never change.
#pragma once

// The iterator, object and controller types come with the composite: a
// plug-in walking its components uses them.
#include "component/CompositeIteratorBase.h"
#include "compositebase/CompositeBase.h"
#include "host/foundation/BitArray.h"
#include "host/foundation/Box3.h"
#include "host/foundation/Interval.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/NameTab.h"
#include "host/foundation/TavloArray.h"
#include "host/geometry/BezierShape.h"
#include "host/geometry/Mesh.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/objects/Object.h"
#include "host/scene/Control.h"
#include "host/scene/INameMaker.h"
#include "host/windows/WinTypes.h"
#include "materialids/ICompositeSubMtlAPI.h"
#include "simplecomposite/CompositeDeleteKeyUser.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CommandMode;
class GenSubObjType;
class IObjParam;
class SetXFormPacket;
class SubObjAxisCallback;
class XFormModes;
struct ComponentDisplayItem;
struct NotifyInfo;
namespace tavlo {
class ComponentTable;
class CompositeEditor;
class GeometryCache;
}  // namespace tavlo

/// The part of a composite's change message that says its selection changed.
/// @ingroup simplecomposite
constexpr PartID PART_SELECT = 0x10;
/// The part of a composite's change message that says material IDs changed.
/// @ingroup simplecomposite
constexpr PartID PART_MTLID = 0x1;

/// How far (in pixels) outside a component's projected box a pick may still
/// hit it: the host's objects hit within their boxes and the host's pick box
/// of 4 pixels; one more pixel covers rounding. A component is asked only
/// when the region comes this near.
/// @ingroup simplecomposite
constexpr int kPickCullMargin = 5;

/// The composite object plug-ins make or derive from. Each component i is
/// column i of two reference rows (row 0 its object, row 1 its transform
/// controller) with a name in componentNames and bit i of selBits and
/// hiddenBits. Columns are never removed: a removed component leaves a hole (a
/// null object or controller) and component numbers never change.
///
/// Fill it through Add, Remove, SelectOp, HideOp and SetOpName, not by writing
/// its references or members: those keep the names, flags, caches and undo
/// records in step. Walk it with MakeIterator.
///
///     SimpleComposite* block = new SimpleComposite();
///     if (!block->Add(t, object, WStr(L"Wheel"), place, compositeTM, worldTM, nullptr)) { ... refused ... }
/// @ingroup simplecomposite
class COMPOSITE_API SimpleComposite : public CompositeBase,
                                      public TavloSDK::Graphics::IObjectDisplay,
                                      public ICompositeSubMtlAPI {
public:
    /// The editing interface while a composite's parameters are open, else null.
    static IObjParam* ip;
    /// The six command modes of the Component level (move, rotate, uniform
    /// scale, non-uniform scale, squash, select), made by the editing user
    /// interface while a composite's parameters are open; null otherwise.
    /// The move mode.
    static CommandMode* moveMode;
    /// The rotate mode (see moveMode).
    static CommandMode* rotateMode;
    /// The uniform scale mode (see moveMode).
    static CommandMode* uscaleMode;
    /// The non-uniform scale mode (see moveMode).
    static CommandMode* nuscaleMode;
    /// The squash mode (see moveMode).
    static CommandMode* squashMode;
    /// The select mode (see moveMode).
    static CommandMode* selectMode;
    /// "Adjust Geometry" is on: transforms move every component that has a
    /// controller, selected or not, and cloning does nothing.
    static bool insertPtAdjustActive;

    /// A composite without components, at object level.
    SimpleComposite();
    /// Lets go of the components (their objects and controllers go unless
    /// something else refers to them); a composite deleted while its parameters
    /// are open first ends its editing, a drag in progress cancelled with its
    /// tools.
    ~SimpleComposite() override;

    /// "SimpleComposite"; a derived class overrides it with its own name, which
    /// messages about it use.
    void GetClassName(WStr& s) const override;
    /// Frees the caches of the components' base objects; not this object's own.
    void FreeCaches() override;
    /// The editing user interface, done by the editor that the library's entry
    /// point installs (simplecomposite/CompositeEditor.h): opens the
    /// "MorvaBlock Parameters" and "Components" pages, re-using pages kept
    /// from the last close, and lets the Delete key reach the components.
    /// With flag bit 0 (the object is being created) only ip and editObj are
    /// set. With no editor installed nothing opens: ip and editObj stay null.
    void BeginEditParams(IObjParam* editing, ULONG flags, Animatable* prev = nullptr) override;
    /// With flag bit 0 the pages are deleted; otherwise they are kept and
    /// point at no composite until the next BeginEditParams.
    void EndEditParams(IObjParam* editing, ULONG flags, Animatable* next = nullptr) override;
    /// The composite's IComponent for I_COMPONENT, its ICompositeSubMtlAPI for
    /// I_SUBMTLAPI and I_COMPOSITE_SUBMTL, else what RefArrayBase answers.
    void* GetInterface(ULONG id) override;
    /// Answers the display interface of the newer graphics, so that a
    /// composite nested in another shows there through its own components.
    BaseInterface* GetInterfaceByID(Interface_ID id) override;
    /// A component's object track is its name; its controller track is the
    /// name followed by " (controller)".
    WStr SubAnimName(int i) override;
    /// The composite's own chunks: version, base data, column count, names,
    /// hidden flags, classification and material ID. The references are
    /// saved and restored by the host.
    /// Answers the first failure of the stream.
    IOResult Save(ISave* isave) override;
    /// Reads what Save wrote (an older version marks the load obsolete; chunks
    /// it does not know are skipped) and answers the stream's first failure.
    /// Once the loader has put the references back, a fix-up makes a hole of
    /// every slot holding a target of the wrong kind, gives each column its
    /// name entry and flags, and refuses the load when the composites nest
    /// deeper than kMaxNestingLevels.
    IOResult Load(ILoad* iload) override;
    /// A change (0x50) invalidates by its part mask; a deleted object or
    /// controller (0x20) leaves a hole where its component was.
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;
    /// A new composite with cloned (or, through remap, shared) components,
    /// the same names and flags; null when out of memory.
    ReferenceTarget* Clone(RemapDir& remap) override;
    /// @name Viewport display
    /// Viewport display (SimpleCompositeDisplay.cpp). The older drawing and
    /// the hit tests are CompositeBase's, marked with the edited-object bit
    /// while this is the composite whose parameters are open. In the newer
    /// graphics each visible component's evaluated object makes its own
    /// render items, handed on moved by the component's transform at the
    /// time of the last PrepareDisplay; the composite draws nothing itself.
    /// @{

    /// 1: the composite's render items are kept per node.
    unsigned long GetObjectDisplayRequirement() const override;
    /// Collects the visible components whose evaluated objects have render
    /// items of their own, at the context's time; answers false past the
    /// nesting bound, else true.
    bool PrepareDisplay(const TavloSDK::Graphics::UpdateDisplayContext& prepareDisplayContext) override;
    /// Hands on the items PrepareDisplay collected into
    /// targetRenderItemContainer, each moved by its component's transform;
    /// answers true.
    bool UpdatePerNodeItems(const TavloSDK::Graphics::UpdateDisplayContext& updateDisplayContext,
                            TavloSDK::Graphics::UpdateNodeContext& nodeContext,
                            TavloSDK::Graphics::IRenderItemContainer& targetRenderItemContainer) override;
    /// CompositeBase's component-level hit test, asking only the components
    /// HitCandidates leaves.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                ModContext* mc) override;
    /// CompositeBase's object-level hit test, asking only the components
    /// HitCandidates leaves.
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    /// The sub-object Display, which draws nothing.
    using CompositeBase::Display;
    /// CompositeBase's drawing, with the edited-object bit (0x02000000) added
    /// to flags while this is the composite whose parameters are open.
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    /// @}
    /// Adds the visible components' boxes, in the composite's space, to box.
    /// The components' box is cached until an invalidation of geometry or
    /// topology, and then answered as it is; after components moved (or
    /// their objects' vertices did) only their boxes are taken again.
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;
    /// "Block", the composite's name in the user interface.
    const wchar_t* GetObjectName() override;
    /// 1 when a visible component is not a shape or is a renderable shape; else
    /// what the shape answers.
    int IsRenderable() override;
    /// "Block", the name a new node of the composite starts from.
    void InitNodeName(WStr& s) override;
    /// Hits the combined mesh.
    int IntersectRay(TimeValue t, Ray& ray, float& at, Point3& norm) override;
    /// The intersection of the components' object and transform validities at
    /// t, cached; NEVER past the nesting bound.
    Interval ObjectValidity(TimeValue t) override;
    /// Each component is a branch; with selectedOnly only the selected ones,
    /// numbered in component order.
    int NumPipeBranches(bool selectedOnly = true) override;
    /// The object of branch i, numbered as NumPipeBranches counts; null when
    /// there is no such branch.
    Object* GetPipeBranch(int i, bool selectedOnly = true) override;
    /// A temporary node placing branch i on node (its flag set), or node itself
    /// when there is no such branch.
    INode* GetBranchINode(TimeValue t, INode* node, int i, bool selectedOnly = true) override;
    /// 1 when some visible component counts as a shape.
    BOOL IsShapeObject() override;
    /// obj evaluated at t (through its pipeline); an empty state for a null
    /// obj.
    ObjectState EvalPipeObj(TimeValue t, Object* obj) override;
    /// The combined mesh and shape are cached over their validity; the render
    /// mesh is built anew each time. After components moved (or their
    /// objects' vertices did, the topology kept) the combined mesh gets only
    /// their vertices placed again.
    /// The combined mesh replaces what mesh held.
    void CombineComponentMeshes(TimeValue t, Mesh& mesh) override;
    /// The visible shape components' curves, each placed by its transform, as
    /// one shape (cached over its validity); replaces what shape held.
    void CombineComponentShapes(TimeValue t, BezierShape& shape) override;
    /// The visible components' render meshes for view, each placed by its
    /// transform, as one, built anew at each call; replaces what mesh held.
    void CombineRenderMeshes(TimeValue t, INode* inode, View& view, Mesh& mesh) override;
    /// True when some visible component is a shape and none is not; false
    /// while a scene is loading.
    bool HasOnlyShapeOperands(TimeValue t) override;

    /// Enters level: 1 is "Component", for which modes gets the six command
    /// modes; 0 is the object level. Entering or leaving neither selects nor
    /// deselects.
    void ActivateSubobjSel(int level, XFormModes& modes) override;
    /// 1: the "Component" level.
    int NumSubObjTypes() override;
    /// The "Component" record for 0, null for any other index.
    ISubObjType* GetSubObjType(int i) override;
    /// The level the composite is at: 0 object, 1 "Component".
    int GetSubObjectLevel() override;
    /// Selects (or with invert toggles) the component of the first hit record,
    /// or of every record with all, as one undo entry "Select Component"
    /// unless a hold is already open (the records then go into that one).
    void SelectSubComponent(HitRecord* hitRec, BOOL selected, BOOL all, BOOL invert = 0) override;
    /// Deselects every component, nested ones too, and tells the dependents
    /// and the component list.
    void ClearSelection(int selLevel) override;
    /// A drag starts: the composite's placement in the world is taken as the
    /// space the components' controllers are moved in, for every later Move,
    /// Rotate and Scale. Kept as it was when no node shows the composite.
    void TransformStart(TimeValue t) override;
    /// Hand each selected component's controller (every component's while
    /// Adjust Geometry is on) the request, relative to the placement captured
    /// by TransformStart; partm is not used. Hidden components move too.
    /// Moves by val.
    void Move(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    /// Rotates the selected components by val, as Move moves them.
    void Rotate(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Quat& val, BOOL localOrigin = 0) override;
    /// Scales the selected components by val, as Move moves them.
    void Scale(TimeValue t, Matrix3& partm, Matrix3& tmAxis, Point3& val, BOOL localOrigin = 0) override;
    /// The selected components' centres and matrices in the world, in index
    /// order, as CompositeBase reports them; only the selected are visited.
    void GetSubObjectCenters(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    /// The selected components' matrices in the world, as GetSubObjectCenters
    /// reports their centres.
    void GetSubObjectTMs(SubObjAxisCallback* cb, TimeValue t, INode* node, ModContext* mc) override;
    /// Shift-drag cloning (SimpleCompositeCloning.cpp). The selected
    /// components, hidden ones included, get clones as new components: the
    /// same object (an instance), a copy of the controller (components whose
    /// controllers were shared get one copy between their clones) and a
    /// unique name; the clones end selected, their sources deselected. One
    /// undo entry "Clone Component". Nothing happens while Adjust Geometry is on.
    void CloneSelSubComponents(TimeValue t) override;
    /// Asks through the "Clone Component Options" dialog whether the clones
    /// stay instances or become copies (their objects copied, as a second
    /// undo entry "Clone Component"). A dialog that cannot be shown, or that
    /// ends without "Copy", leaves them instances.
    void AcceptCloneSelSubComponents(TimeValue t) override;

    // IRefArray: row 1 holds the controllers, every other row the objects.
    // The layout is fixed (final): slot 0 is the shape base's, then the two
    // slots of each column, so that the host's walks over every slot of a
    // large composite (saving, loading, the nesting measure) read a slot
    // without asking the layout hooks each time.
    /// 2: row 0 the objects, row 1 the controllers.
    int NumRefRows() const final;
    /// The number of columns, holes included: the components ever added (a
    /// file's count once loaded).
    int NumRefCols() const final;
    /// True for slot 0, the shape base's reference.
    bool IsSubArrayIndex(int i) final;
    /// The host's store by flat index, beside the row/column one.
    using ReferenceMaker::SetReference;
    /// Stores target at (row, column), growing the rows and flags; every slot
    /// change comes through here. What was built from the components is stale
    /// then, so it invalidates (and sends nothing: the host announces the
    /// change), except while a load restores the slots.
    void SetReference(int row, int column, ReferenceTarget* target) override;
    /// The flat slot i, past the base's: column and row of the fixed layout.
    /// The host's flat store does not take a target of the wrong kind for its
    /// row (an object in row 0, a controller in row 1), which the walks would
    /// take for what it is not, nor one that would nest objects deeper than
    /// NestingDepth::kMax: the host then answers REF_FAIL. A load takes
    /// what the file says; its fix-up empties such slots at the end.
    void SetReference(int i, ReferenceTarget* target) override;
    // Like Add, the row/column reference operations refuse (REF_FAIL,
    // nothing changed) a target of the wrong kind for the row, a temporary
    // leaf and an object that would nest objects deeper than
    // NestingDepth::kMax (the walks follow nesting by recursion).
    /// The host's form by flat index, beside the row/column one.
    using RefArrayBase::MakeRefByID;
    /// The host's form by flat index, beside the row/column one.
    using RefArrayBase::ReplaceReference;
    /// Like Add, refuses (REF_FAIL, nothing changed) a target of the wrong kind
    /// for the row, a temporary leaf and an object that would nest objects
    /// deeper than kMaxNestingLevels (the walks follow nesting by recursion).
    RefResult MakeRefByID(Interval interval, int row, int column, ReferenceTarget* target) override;
    /// Refuses (REF_FAIL, nothing changed) what MakeRefByID refuses.
    RefResult ReplaceReference(int row, int column, ReferenceTarget* target, int deleteOld) override;
    /// Makes both rows, and the selected and hidden flags, at least columns
    /// long; the new components are holes, unselected and visible. Should
    /// memory run out, no row has grown.
    void EnlargeAndInitializeArrays(int columns) override;
    /// The controllers for row 1, the objects for any other row.
    const Tab<ReferenceTarget*>& RefRow(int row) const final;
    /// The controllers for row 1, the objects for any other row.
    Tab<ReferenceTarget*>& RefRow(int row) final;
    /// 1 + 2 * NumRefCols(): the base's slot, then the two slots of each
    /// column.
    int NumRefs() override;
    /// Slot i of the fixed layout: the base's for 0, else column (i - 1) / 2,
    /// row (i - 1) % 2. Throws TabOutOfRangeException past the columns.
    ReferenceTarget* GetReference(int i) override;
    /// The row/column form, beside the flat one.
    using RefArrayBase::GetReference;

    // IComponent
    /// Does nothing: a composite is never temporary.
    void DisposeTemporary() override;
    /// Undoable while the hold is holding.
    /// Throws TabOutOfRangeException for an iterator that is not at a
    /// component.
    void Remove(ComponentIterator& it) override;
    /// Undoable as "Attach" (a hold of its own unless one is open). A name that
    /// a component already has is made unique among the component names.
    /// Both forms refuse (false, nothing changed) a null node or object, an
    /// object or a kept controller that depends on this composite, a
    /// temporary leaf (or an object built on one), and an object that would
    /// nest objects deeper than NestingDepth::kMax (64 levels).
    bool Add(TimeValue t, INode* node, Matrix3& tm, bool consume) override;
    /// Puts no undo record of its own beyond the name of the new component.
    ///
    /// Both forms, when they fail (false, or std::bad_alloc when memory runs
    /// out), leave the composite, the open hold and what they were handed as
    /// they were: an object or a controller that nothing referred to before
    /// is still the caller's to keep or delete, whichever step failed. A
    /// consumed node is deleted only once its component is in.
    bool Add(TimeValue t, Object* obj, const WStr& name, Matrix3& value, Matrix3& newParent, Matrix3& oldParent,
             Control* ctrl) override;
    /// A new SimpleCompositeIterator, owned by the caller (DeleteThis); null
    /// when out of memory.
    ComponentIterator* MakeIterator() override;
    /// A new SimpleCompositeReverseIterator, owned by the caller; null when out
    /// of memory.
    ComponentIterator* MakeReverseIterator() override;
    /// A new SimpleLeaf around obj, not temporary.
    /// Null when it would nest too deep (SimpleLeaf::CreateLeaf).
    Object* MakeLeaf(Object* obj, bool replace) override;
    /// False: a composite.
    bool IsLeaf() override;
    /// Puts an OpSelectionRestore while holding; sends nothing.
    /// Selecting an index outside the columns is ignored.
    void SelectOp(int index, int select) override;
    /// Deselects every component, and what nested containers hold; sends
    /// nothing (ClearSelection(int) does).
    void ClearSelection() override;
    /// The selected components, hidden ones too, with those selected inside
    /// visible nested containers.
    int GetSubSelectionCount() override;

    /// @name Material IDs
    /// ICompositeSubMtlAPI (SimpleCompositeMtlIds.cpp), answered for I_SUBMTLAPI
    /// and I_COMPOSITE_SUBMTL. The IDs are those of the visible components in
    /// index order: a nested composite without a pipeline through its own
    /// part, every other component through its object (pipeline included).
    /// Every ID given to a component that is not a nested composite goes
    /// through a material modifier on its pipeline, made when missing. The
    /// modifier context is not used. Inside an open hold every change is
    /// undoable; outside any hold the edit makes no undo entry. Either way an
    /// edit that runs out of memory (std::bad_alloc) takes back what it
    /// changed before the exception passes on (while the hold is suspended
    /// nothing records, and the components given the ID before the failure
    /// keep it).
    /// @{

    /// The next ID to offer: the selection's unique ID, else the first gap
    /// in the IDs in use (1 when none are in use).
    unsigned short GetNextAvailMtlID(ModContext* mc) override;
    /// 1 while this composite is edited at the "Component" level with a
    /// component selected.
    int HasFaceSelection(ModContext* mc) override;
    /// Gives the selected components id (and with resetUnSel the others 0);
    /// at object level switches the editing interface to "Component".
    void SetSelFaceMtlID(ModContext* mc, unsigned short id, int resetUnSel) override;
    /// The one ID of the selection when some unselected component has IDs and
    /// none of them is it; else -1.
    int GetSelFaceUniqueMtlID(ModContext* mc) override;
    /// The one ID of the selection; -1 for none or several.
    int GetSelFaceAnyMtlID(ModContext* mc) override;
    /// The largest ID in use; 0 when none are.
    int GetMaxMtlID(ModContext* mc) override;
    /// filter MTLID_FILTER_SELECTED or MTLID_FILTER_UNSELECTED limits the walk
    /// to those components; a nested composite adds all of its IDs. The ID
    /// last given to the whole composite is always added.
    /// Answers how many IDs ids then holds; incomplete is set when a component
    /// could not report its IDs.
    int GetMtlIDSet(ModContext* mc, int filter, std::set<unsigned short>& ids, bool& incomplete) override;
    /// Gives every visible component id and keeps it as the composite's own
    /// ID (saved with it, not copied by Clone). False, and nothing changed,
    /// only when reached through composites nested deeper than
    /// kMaxNestingLevels (64), which a host that keeps the bound never links.
    bool SetMtlID(ModContext* mc, unsigned short id) override;
    /// @}

    /// Component i's transform relative to the composite at time t, composed
    /// onto tm; valid (when given) is narrowed to its validity. Throws
    /// TabOutOfRangeException for a column outside the table.
    /// A hole leaves tm as it is.
    virtual void GetOpTM(TimeValue t, int i, Matrix3& tm, Interval* valid) const;
    /// Forgets the cached validity and classification, and the cached box when
    /// the part mask has geometry or topology (0x1002). Does nothing while
    /// classifying. Sends nothing.
    virtual void Invalidate(const PartID& partID);
    /// Sets component i's hidden flag and forgets what the composite built
    /// from its visible components; no record, no notification.
    /// An index outside the columns is ignored.
    virtual void HideOp(int i, int hide);
    /// Whether component i is selected; false for an index outside the flag
    /// arrays.
    virtual bool IsSubObjSelected(int i);
    /// Whether component i is hidden; false for an index outside the flag
    /// arrays.
    virtual bool IsSubObjHidden(int i);
    /// Turns every selected, visible component into a new scene node placed
    /// where the component stands in the world; node is the composite's own
    /// node. The components are removed, or hidden with hideInsteadOfRemove.
    /// When every visible component went and deleteWhenAllExtracted is set,
    /// the composite's node is deleted. Undoable as "Extract". Needs ip (the
    /// composite's parameters open); does nothing without it.
    virtual void ExtractOperands(TimeValue t, INode* node, bool deleteWhenAllExtracted, bool hideInsteadOfRemove);
    /// Like Add with a node, but a node showing a composite (not a leaf) gives
    /// its visible components one by one, undoable as "Attach Components".
    /// False, and nothing changed, for a null node, when the node's object
    /// depends on this one or its components would nest objects deeper than
    /// NestingDepth::kMax (64 levels), and for a node that shows no composite
    /// whenever Add refuses it.
    virtual bool AttachObject(TimeValue t, INode* node, Matrix3& tm, bool consume);
    /// Refills the component list while this composite's parameters are
    /// open: the visible, named components in index order, each item's data
    /// its component index, selected as the component is; then the buttons.
    /// Out of memory, it throws std::bad_alloc and leaves the list empty.
    virtual void SetupUI2();
    /// Asks for the list to be refilled (SetupUI2) after a change of names,
    /// membership or selection. The composite being edited refills it at
    /// once, or once at the end when an undo or redo is running (however
    /// many of its records ask) or a ListRefillBatch is alive; any other
    /// composite's SetupUI2 is called at once.
    void RefillList();
    /// While one lives, the refills asked of the composite being edited wait
    /// for the end of the outermost one: a change of many components then
    /// refills the list once, not once per component.
    /// Made on the stack around such a change:
    ///
    ///     { const SimpleComposite::ListRefillBatch batch; ... many Add or Remove calls ... }
    class COMPOSITE_API ListRefillBatch {
    public:
        /// Starts a batch (batches nest).
        ListRefillBatch();
        /// Ends the batch; the outermost one does the refill that waited, if
        /// one did.
        ~ListRefillBatch();
        ListRefillBatch(const ListRefillBatch&) = delete;
        ListRefillBatch& operator=(const ListRefillBatch&) = delete;

    private:
        // The editor the batch was begun with, which is the one to end it.
        tavlo::CompositeEditor* editor_;
    };
    /// Copies the list's selection into the components' selection, as one
    /// undo entry "Select Component" unless a hold is already open.
    virtual void DoSubObjSelectionFromList();
    /// Hooks for a derived object; both answer true here. button is one of
    /// the ComponentButton values.
    /// A derived object answers false to grey the button out.
    virtual bool IsButtonEnabled(int button);
    /// Whether the "Components" page shows button (a ComponentButton); true
    /// here, a derived object answers false to hide it.
    virtual bool IsButtonVisible(int button);
    /// Undoable while the hold is holding (an OpRenameRestore).
    /// Renames component i, as SetOpName.
    virtual void RenameOp(int i, const wchar_t* name);
    /// Names component i (null for no name), with no undo record and no
    /// notification; a column without a name entry yet gets one. An index
    /// outside both the names and the columns is ignored.
    virtual void SetOpName(int i, const wchar_t* name);
    /// A copy of component i's name; throws TabOutOfRangeException for an
    /// index outside the name table.
    virtual WStr GetOpName(int i);
    /// Turns "Adjust Geometry" on or off (flags: bit 0, the user interface is
    /// closing; bit 1, the Component level is being left).
    virtual void EnableInsertPtAdjustMode(bool on, int flags);
    /// Component i's name, null for a null name or a column without a name entry.
    const wchar_t* ComponentName(int i) const;

    /// The buttons of the "Components" page, as IsButtonEnabled and
    /// IsButtonVisible number them.
    enum ComponentButton { kExtractButton = 0, kAttachButton = 1, kRenameButton = 2 };
    /// Enables, disables and hides the page's buttons for selectedCount
    /// selected names: "Rename..." wants exactly one, "Extract" at least one,
    /// "Attach" none in particular.
    /// Done by the installed editor; nothing without one.
    void UpdateButtons(int selectedCount);
    /// The "MorvaBlock Parameters" (dialog 104) and "Components" (dialog
    /// 1058) pages while they exist, else null; the "Components" page owns
    /// the clone dialog.
    static HWND hParams1;
    /// The "Components" page while it exists, else null (see hParams1).
    static HWND hParams2;
    // What the editor in ui/ reaches of a composite beyond the public
    // members (simplecomposite/SessionAccess.h).
    class SessionAccess;

protected:
    /// 1: the shape base's slot comes before the table.
    int ArrayOffset() const final;

    /// The composite's own walks read its rows and flags directly; the
    /// placement goes through GetOpTM.
    const tavlo::ComponentRecords* Records() const override;
    /// Picks ask only the components whose boxes, seen through the viewport,
    /// come near the region (within a margin of kPickCullMargin pixels). The
    /// boxes are kept in a tree over every valid component, hidden ones too,
    /// kept like the other caches: rebuilt after an Invalidate of geometry
    /// or topology, when columns were added, or at a time outside its
    /// validity (which includes the components' transforms); after
    /// components moved, their boxes are refitted in it.
    bool HitCandidates(TimeValue t, INode* inode, int type, int crossing, IPoint2* p, ViewExp* vpt,
                       std::vector<int>& candidates) override;

    /// True from the first composite Load of a file operation until the host
    /// announces that the operation has ended.
    static bool loadInProgress;

    /// The composite whose parameters are open, else null.
    static SimpleComposite* editObj;

    /// Bit i: component i was made by the last CloneSelSubComponents and waits
    /// for AcceptCloneSelSubComponents, which empties it. One for the process.
    static BitArray clonedComponents;

    /// Copies this object's state into dest, for classes that derive from this
    /// one and make their own instance.
    /// dest gets clones (through remap) of the components with their names and
    /// flags; nothing happens for a null dest.
    void Clone(SimpleComposite* dest, RemapDir& remap);

    /// Row 0: each component's object, null at a hole.
    Tab<ReferenceTarget*> componentObjects;
    /// Row 1: each component's transform controller, null at a hole.
    Tab<ReferenceTarget*> componentControls;
    /// The render items PrepareDisplay collected, owned, one per displayed
    /// component.
    TavloSDK::Array<ComponentDisplayItem*> displayItems{8};  // owned, one a displayed component
    /// Each component's name, by column; shorter than the rows when columns
    /// came without names.
    NameTab componentNames;
    /// Bit i: component i is selected.
    BitArray selBits;
    /// Bit i: component i is hidden.
    BitArray hiddenBits;
    /// True while the composite's parameters are open for its creation
    /// (BeginEditParams with flag bit 0).
    bool inCreateMode = false;
    /// The composite's placement in the world that TransformStart took, the
    /// space the components' controllers are moved in.
    Matrix3 ambientTM;
    /// The times at which the cached ObjectValidity holds; empty: not known.
    Interval objValid;
    /// The material ID SetMtlID last gave the whole composite; 0xFFFF for none.
    MtlID assignedMtlID = 0xFFFF;  // none
    /// The combined mesh, valid over meshValid.
    Mesh meshCache;
    /// The combined shape, valid over shapeValid.
    BezierShape shapeCache;
    /// The times at which meshCache holds.
    Interval meshValid;
    /// The times at which shapeCache holds.
    Interval shapeValid;
    /// The components' classification bits (shapes, not shapes, renderable
    /// shapes); 0: not classified yet.
    unsigned int operandFlags = 0;  // 0: not classified yet
    /// True while the classification runs: Invalidate then does nothing.
    bool classifying = false;
    /// The visible components' box in the composite's space; empty: not
    /// computed.
    Box3 bboxCache;
    /// The Delete key's user: owned by this composite and registered with the
    /// editing interface only while this composite's parameters are open.
    CompositeDeleteKeyUser deleteKeyUser;
    /// The times at which bboxCache holds.
    Interval bboxValid;  // the times at which bboxCache holds

public:
    /// The library's own view of the component rows above, through which its
    /// undo records, load fix-up and walks work (simplecomposite/ComponentTable.h,
    /// not installed).
    tavlo::ComponentTable& Table() { return *table_; }
    /// The same view, to read.
    const tavlo::ComponentTable& Table() const { return *table_; }

private:
    // Declared after the rows it refers to.
    std::unique_ptr<tavlo::ComponentTable> table_;

    // What the composite keeps of what it built from its components beyond
    // the named caches above, and what a change invalidates.
    std::unique_ptr<tavlo::GeometryCache> cache_;

    // Brings the display items up to date for t from the pending changes;
    // false when they must be made again.
    bool UpdateDisplayItems(const TavloSDK::Graphics::UpdateDisplayContext& context);
    // The columns whose selBits bit is set, in index order (bits past the
    // columns included: callers test the column).
    const std::vector<int>& SelectedColumns();
    // Hands request to the selected components' controllers (to every
    // component's while Adjust Geometry is on), each shared controller once.
    void TransformSelected(TimeValue t, SetXFormPacket& request);

    // Change messages of the Component level, from this composite to its dependents.
    void SendChange(PartID part);
    void SendStructureChanged();
    void CopyComponentState(SimpleComposite& dest) const;
    // CloneSelSubComponents but for forgetting the pending clone on failure.
    void CloneSelected(TimeValue t);
    // Forgets a clone of this composite still waiting for its acceptance, so
    // that no later composite takes the clone for its own.
    void ForgetPendingClone();
    // Frees the display items; the array keeps its storage.
    void ClearDisplayItems();
    // Forgets the display items when what they point into may be gone: a
    // component object changed (its pipeline may have freed the evaluated
    // object) or left. Not while PrepareDisplay builds them.
    void DropDisplayItems();
    bool preparingDisplay = false;
    // Registered for the end of a file operation by the first Load of it;
    // clears loadInProgress.
    static void EndOfLoad(void* param, NotifyInfo* info);
    // Ends the editing of this composite, which is leaving while its
    // parameters are open, as a close that keeps the pages: the host lets go
    // of it as the object being edited, its tools leave the host, the pick
    // mode and Adjust Geometry end, the pages point at no object.
    void LetGoOfEditing();

    // True when obj (not null) and ctrl can be referenced without a loop and
    // without nesting objects deeper than NestingDepth::kMax.
    bool CanTake(Object* obj, Control* ctrl);
    // True when taking obj, or its components (shallower 1), would nest
    // objects deeper than NestingDepth::kMax.
    bool TooDeep(Object* obj, int shallower);
    // True for what row does not take: a target of the wrong kind, a
    // temporary leaf (directly or as a pipeline's base) or an object
    // nesting too deep.
    bool RowsRefuse(int row, ReferenceTarget* target);
    // Whether target is of the kind row holds (row 1 controllers, row 0 objects).
    static bool OfRowKind(int row, ReferenceTarget* target);
    void MakeComponentNameUnique(WStr& name);
    // What an Add changed before it failed, to be taken back.
    struct AdditionStart {
        int column;
        int names;    // entries of the name table
        int selSize;  // sizes of the flag arrays
        int hiddenSize;
        int openRecords;  // the hold's open records (-1: not holding)
    };
    // Takes back what a failed Add changed, leaving the object and the
    // controller it was handed referenced by nothing of this composite and
    // not deleted. Never throws.
    void TakeBackAddition(const AdditionStart& start) noexcept;
    // Takes off the columns from start.column on when all of them are
    // empty, with the name entries and flags grown since start.
    void DropColumnsFrom(const AdditionStart& start) noexcept;
    // Asks for what taking component i out will touch, so that a walk
    // taking components out in turn does not wait for memory at each one.
    void FetchAhead(int i) const;
    static constexpr int kExtractAhead = 8;
    // Remove asks ahead for the next removals, unless a walk of its own does.
    bool removalFetchesAhead = true;
    // Clears the selection inside component index's object when that is a
    // container: deselecting a component deselects what it holds.
    void ClearInnerSelection(int index);

    // Proposes unique component names; kept so that a run of clashing names
    // does not start counting again at every request.
    std::unique_ptr<INameMaker> componentNameMaker;
    // The classification bits, computed when they are not known yet.
    unsigned int Classify();
    // Makes a hole of the component whose object or controller is target.
    void ForgetTarget(ReferenceTarget* target);
    // Removes the first component whose object is target; answers whether one was.
    bool RemoveComponentOf(ReferenceTarget* target);
};
