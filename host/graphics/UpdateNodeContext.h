// What the newer graphics tell an object when they ask for its render items
// for one node that shows it: the node.
#pragma once

#include "host/foundation/HostExport.h"

class INode;

namespace TavloSDK {
namespace Graphics {

class HOST_API UpdateNodeContext {
public:
    explicit UpdateNodeContext(INode* node = nullptr);

    INode* GetRenderNode() const { return node_; }

private:
    INode* node_;
};

}  // namespace Graphics
}  // namespace TavloSDK
