// Scene nodes as the objects of the library see them. A transformed node is
// a temporary stand-in for a node with an extra transform applied before the
// node's own; it is made by CreateINodeTransformed and freed by
// DeleteINodeTransformed, and it answers the node it stands for.
#pragma once

#include "host/Matrix3.h"
#include "host/Reference.h"

class HOST_API INode : public ReferenceTarget {
public:
    SClass_ID SuperClassID() override;
    Class_ID ClassID() override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID,
                               RefMessage message, BOOL propagate) override;
    // The node this node stands for: itself for an ordinary node.
    virtual INode* GetActualINode();
    virtual const wchar_t* GetName();
    virtual void SetName(const wchar_t* name);

private:
    WStr name_;
};

class HOST_API INodeTransformed : public INode {
public:
    INodeTransformed(INode* node, const Matrix3& tm, BOOL dm);

    INode* GetActualINode() override;
    const wchar_t* GetName() override;
    // The transform applied before the node's own.
    const Matrix3& GetTransform() const { return tm_; }

    INode* node;
    Matrix3 tm_;
    BOOL deleteMe;
    int flag = 0;  // set by whoever hands the node on; the host reads it
};

HOST_API INodeTransformed* CreateINodeTransformed(INode* node, const Matrix3& tm, BOOL dm = 0);
HOST_API void DeleteINodeTransformed(INodeTransformed* node);
