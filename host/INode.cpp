/*
 * Gives scene nodes their ids and names, and lets a transformed node stand in for the node it
 * wraps.
 */
#include "host/INode.h"

SClass_ID INode::SuperClassID() { return NODE_SUPER_CLASS_ID; }
Class_ID INode::ClassID() { return Class_ID(1, 0); }

RefResult INode::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
    return REF_SUCCEED;
}

INode* INode::GetActualINode() { return this; }
const wchar_t* INode::GetName() { return name_.data(); }
void INode::SetName(const wchar_t* name) { name_ = name; }

INodeTransformed::INodeTransformed(INode* n, const Matrix3& tm, BOOL dm) : node(n), tm_(tm), deleteMe(dm) {}

// Unwraps one level only: a wrapper around another wrapper answers the inner wrapper, while
// GetName follows the chain down to the ordinary node.
INode* INodeTransformed::GetActualINode() { return node; }
const wchar_t* INodeTransformed::GetName() { return node ? node->GetName() : L""; }

INodeTransformed* CreateINodeTransformed(INode* node, const Matrix3& tm, BOOL dm) {
    return new INodeTransformed(node, tm, dm);
}

void DeleteINodeTransformed(INodeTransformed* node) {
    if (node) node->DeleteThis();
}
