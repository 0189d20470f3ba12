// NodeView: what an object drawing itself, hit-tested or measured in a
// viewport reads of the node it is drawn for. Nodes are made above the
// objects (they hold an object), so the objects cannot ask them directly:
// the node layer installs its answers here when the host library loads
// (host/scene/INode.cpp), and a node's own overrides (a transformed node's
// extra transform, for one) still decide.
//
// With no answers installed a node is drawn where it stands, unselected, in
// the default wire colour.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Types.h"

class INode;

struct NodeViewAnswers {
    Matrix3 (*objectTM)(INode* node, TimeValue t);
    bool (*selected)(INode* node);
    DWORD (*wireColor)(INode* node);  // 0x00BBGGRR
};

// Replaces the answers; an answer left null falls back to its default.
HOST_API void SetNodeViewAnswers(const NodeViewAnswers& answers);

// The node's object transform at t (the identity for a null node).
HOST_API Matrix3 NodeObjectTM(INode* node, TimeValue t);
// False for a null node.
HOST_API bool NodeSelected(INode* node);
// The node's wire colour packed as 0x00BBGGRR (the default grey for a null node).
HOST_API DWORD NodeWireColorValue(INode* node);
