// PickNodeCallback: a filter of the nodes a pick may offer. A node it
// refuses is never hit, whatever lies under the cursor.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

class INode;

class HOST_API PickNodeCallback {
public:
    virtual ~PickNodeCallback();
    // Nonzero when node may be picked.
    virtual BOOL Filter(INode* node) = 0;
};
