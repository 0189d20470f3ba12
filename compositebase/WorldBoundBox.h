// The world box of a container (a composite or a leaf): its own local box
// placed by the node's object transform. An empty local box leaves the
// caller's box as it was, so a container with nothing to show adds nothing.
#pragma once

#include "host/foundation/Box3.h"
#include "host/objects/Object.h"
#include "host/scene/INode.h"

class ViewExp;

namespace tavlo {

inline void PlaceLocalBoundBox(Object& container, TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    const Matrix3 tm = inode ? inode->GetObjectTM(t) : Matrix3();
    Box3 local;
    container.GetLocalBoundBox(t, inode, vpt, local);
    if (!local.IsEmpty()) box = local * tm;
}

}  // namespace tavlo
