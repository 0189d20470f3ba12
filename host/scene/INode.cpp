#include "host/scene/INode.h"

#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/viewport/NodeView.h"

#include <algorithm>

namespace {
// GetReference, SetReference and the ReplaceReference calls must agree on these slots, and NumRefs
// must stay above the highest.
constexpr int kControlRef = 0;
constexpr int kObjectRef = 1;

// The objects' drawing lies below the nodes and reads them through NodeView;
// it gets the nodes' own answers, overrides included, from the library's load.
struct InstallNodeViewAnswers {
    InstallNodeViewAnswers() {
        SetNodeViewAnswers({[](INode* node, TimeValue t) { return node->GetObjectTM(t); },
                            [](INode* node) { return node->Selected(); },
                            [](INode* node) { return node->GetWireColor(); }});
    }
} installNodeViewAnswers;
}  // namespace

INode::INode() = default;

INode::~INode() {
    // Both directions are unlinked: the parent forgets this node, and the children become
    // top-level nodes instead of being deleted with it.
    Detach();
    for (INode* child : children_) child->parent_ = nullptr;
    children_.clear();
    // The node goes for good, so the drops are not recorded for undo.
    theHold.Suspend();
    DeleteAllRefsFromMe();
    theHold.Resume();
}

SClass_ID INode::SuperClassID() { return NODE_SUPER_CLASS_ID; }
Class_ID INode::ClassID() { return nodeClassID; }
void INode::GetClassName(WStr& s) const { s = L"Node"; }
int INode::NumRefs() { return 2; }

ReferenceTarget* INode::GetReference(int i) {
    if (i == kControlRef) return control_;
    if (i == kObjectRef) return object_;
    return nullptr;
}

// A null target, or one of the wrong type, leaves the slot null because the cast yields null. Any
// other index changes nothing.
void INode::SetReference(int i, RefTargetHandle target) {
    if (i == kControlRef) control_ = dynamic_cast<Control*>(target);
    if (i == kObjectRef) object_ = dynamic_cast<Object*>(target);
}

RefResult INode::NotifyRefChanged(const Interval&, RefTargetHandle hTarget, PartID&, RefMessage message, BOOL) {
    // Clearing the pointer keeps later transform and object queries from reaching a target that is
    // gone.
    if (message == REFMSG_TARGET_DELETED) {
        if (hTarget == control_) control_ = nullptr;
        if (hTarget == object_) object_ = nullptr;
    }
    return REF_SUCCEED;
}

INode* INode::GetActualINode() { return this; }
const wchar_t* INode::GetName() { return name_.data(); }
void INode::SetName(const wchar_t* name) { name_ = name; }
Object* INode::GetObjectRef() { return object_; }
void INode::SetObjectRef(Object* object) { ReplaceReference(kObjectRef, object); }
Control* INode::GetTMController() { return control_; }

bool INode::SetTMController(Control* control) { return ReplaceReference(kControlRef, control) == REF_SUCCEED; }

void INode::TransformChanged() {
    NotifyDependents(FOREVER, PART_TM, REFMSG_CHANGE);
    // A copy: a dependent told of the change may re-arrange the children.
    const std::vector<INode*> children = children_;
    for (INode* child : children) child->TransformChanged();
}

INode* INode::GetParentNode() { return parent_; }
int INode::NumberOfChildren() { return static_cast<int>(children_.size()); }

INode* INode::GetChildNode(int i) {
    return i >= 0 && i < NumberOfChildren() ? children_[static_cast<std::size_t>(i)] : nullptr;
}

void INode::AttachChild(INode* child, int position) {
    if (!child || child == this) return;
    // A node cannot become its own ancestor.
    for (INode* up = this; up; up = up->parent_)
        if (up == child) return;
    // The ancestor check has passed by now, so a refused child keeps its old parent. Detaching
    // before position is tested makes position count the remaining children: in A, B, C, moving A
    // to 1 gives B, A, C, and moving it to 2 puts it last.
    child->Detach();
    child->parent_ = this;
    if (position >= 0 && position < NumberOfChildren())
        children_.insert(children_.begin() + position, child);
    else
        children_.push_back(child);
}

// AttachChild detaches the child before it inserts it, so a failed allocation there would leave
// the child without a parent. Reserving first rules that out.
void INode::ReserveChildren(int count) {
    if (count > 0) children_.reserve(children_.size() + static_cast<std::size_t>(count));
}

void INode::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

Matrix3 INode::GetNodeTM(TimeValue t, Interval* valid) {
    Interval local = FOREVER;
    Interval& v = valid ? *valid : local;
    // The parent's transform is the starting value, and CTRL_RELATIVE makes the controller build
    // on it. The same interval goes to every controller up the chain; nothing here resets it, so
    // the caller passes one that already holds a meaningful start, such as FOREVER.
    Matrix3 tm = parent_ ? parent_->GetNodeTM(t, &v) : Matrix3();
    if (control_) control_->GetValue(t, &tm, v, CTRL_RELATIVE);
    return tm;
}

// The left factor applies first, so the offset moves the object within the node's space before the
// node places it in the world.
Matrix3 INode::GetObjectTM(TimeValue t, Interval* valid) { return objOffset_ * GetNodeTM(t, valid); }
Matrix3 INode::GetObjTMAfterWSM(TimeValue t, Interval* valid) { return GetObjectTM(t, valid); }
const Matrix3& INode::GetObjOffsetTM() const { return objOffset_; }
void INode::SetObjOffsetTM(const Matrix3& tm) { objOffset_ = tm; }
bool INode::Selected() { return selected_; }
void INode::SetSelected(bool on) { selected_ = on; }
DWORD INode::GetWireColor() { return wireColor_; }
void INode::SetWireColor(DWORD color) { wireColor_ = color; }

INodeTransformed::INodeTransformed(INode* n, const Matrix3& tm, BOOL dm) : node(n), tm_(tm), deleteMe(dm) {}

// A stand-in for a stand-in still answers the real node.
INode* INodeTransformed::GetActualINode() { return node ? node->GetActualINode() : nullptr; }
const wchar_t* INodeTransformed::GetName() { return node ? node->GetName() : L""; }
Object* INodeTransformed::GetObjectRef() { return node ? node->GetObjectRef() : nullptr; }
bool INodeTransformed::Selected() { return node && node->Selected(); }
DWORD INodeTransformed::GetWireColor() { return node ? node->GetWireColor() : INode::GetWireColor(); }

Matrix3 INodeTransformed::GetObjectTM(TimeValue t, Interval* valid) {
    return node ? tm_ * node->GetObjectTM(t, valid) : tm_;
}

Matrix3 INodeTransformed::GetObjTMAfterWSM(TimeValue t, Interval* valid) {
    return node ? tm_ * node->GetObjTMAfterWSM(t, valid) : tm_;
}

INodeTransformed* CreateINodeTransformed(INode* node, const Matrix3& tm, BOOL dm) {
    return new INodeTransformed(node, tm, dm);
}

void DeleteINodeTransformed(INodeTransformed* node) {
    if (node) node->DeleteThis();
}
