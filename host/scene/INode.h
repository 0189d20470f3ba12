// Scene nodes. A node places an object in the scene: it references its
// transform controller (reference 0) and its object (reference 1), and sits
// in a parent/child hierarchy owned by the Scene. Its node transform is its
// controller's value relative to its parent's node transform; its object
// transform adds the object offset before that.
//
// A transformed node is a temporary stand-in for a node with an extra
// transform applied before the node's own; it is made by
// CreateINodeTransformed and freed by DeleteINodeTransformed, and it answers
// the node it stands for.
#pragma once

#include "host/foundation/Matrix3.h"
#include "host/refs/Reference.h"

#include <vector>

class Control;
class Object;

// The part of a node's message that says its transform changed.
constexpr PartID PART_TM = 0x00000100;

// Stored in scene files: never change.
constexpr Class_ID nodeClassID(1, 0);

class HOST_API INode : public ReferenceTarget {
public:
    INode();
    ~INode() override;

    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;

    // The node this node stands for: itself for an ordinary node.
    virtual INode* GetActualINode();
    virtual const wchar_t* GetName();
    virtual void SetName(const wchar_t* name);

    virtual Object* GetObjectRef();
    virtual void SetObjectRef(Object* object);
    virtual Control* GetTMController();
    // Answers false when the controller cannot be taken (a reference loop).
    virtual bool SetTMController(Control* control);
    // Tells the dependents of this node and of every node below it that
    // their transforms changed (PART_TM). A node does not announce a
    // controller it is given: whoever gives one calls this next.
    virtual void TransformChanged();

    virtual INode* GetParentNode();
    virtual int NumberOfChildren();
    // Null for an index outside the children.
    virtual INode* GetChildNode(int i);
    // Makes child a child of this node (detaching it from its old parent),
    // at position among the children, or last for a position outside them.
    virtual void AttachChild(INode* child, int position = -1);
    // Detaches this node from its parent; it becomes a top-level node.
    virtual void Detach();
    // Makes room for count more children, so that attaching them allocates
    // nothing (throws std::bad_alloc, changing nothing, when it cannot).
    void ReserveChildren(int count);

    // The controller's value relative to the parent's node transform.
    virtual Matrix3 GetNodeTM(TimeValue t, Interval* valid = nullptr);
    // The object offset followed by the node transform.
    virtual Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr);
    // The object transform after world-space effects; with none in the scene,
    // the object transform.
    virtual Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr);
    virtual const Matrix3& GetObjOffsetTM() const;
    virtual void SetObjOffsetTM(const Matrix3& tm);

    virtual bool Selected();
    virtual void SetSelected(bool on);
    // The wire colour packed as 0x00BBGGRR.
    virtual DWORD GetWireColor();
    virtual void SetWireColor(DWORD color);

protected:
    void SetReference(int i, RefTargetHandle target) override;

private:
    WStr name_;
    Control* control_ = nullptr;
    Object* object_ = nullptr;
    INode* parent_ = nullptr;
    std::vector<INode*> children_;
    Matrix3 objOffset_;
    bool selected_ = false;
    DWORD wireColor_ = 0x00808080;
};

class HOST_API INodeTransformed : public INode {
public:
    INodeTransformed(INode* node, const Matrix3& tm, BOOL dm);

    INode* GetActualINode() override;
    const wchar_t* GetName() override;
    Object* GetObjectRef() override;
    bool Selected() override;
    DWORD GetWireColor() override;
    // The extra transform followed by the node's own.
    Matrix3 GetObjectTM(TimeValue t, Interval* valid = nullptr) override;
    Matrix3 GetObjTMAfterWSM(TimeValue t, Interval* valid = nullptr) override;
    // The transform applied before the node's own.
    const Matrix3& GetTransform() const { return tm_; }

    INode* node;
    Matrix3 tm_;
    BOOL deleteMe;
    int flag = 0;  // set by whoever hands the node on; the host reads it
};

HOST_API INodeTransformed* CreateINodeTransformed(INode* node, const Matrix3& tm, BOOL dm = 0);
HOST_API void DeleteINodeTransformed(INodeTransformed* node);
