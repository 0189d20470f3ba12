/*
 * Lets the walk continue past the target alone and halts it at the first INode.
 */
#include "enumerators/NodeEnum.h"

#include "host/scene/INode.h"

NodeEnum::NodeEnum(ReferenceTarget* t) : target(t) {}

NodeEnum::~NodeEnum() = default;

int NodeEnum::proc(ReferenceMaker* rmaker) {
    // Skipping the target itself would cut off the makers above it.
    if (rmaker == target) return DEP_ENUM_CONTINUE;
    if (rmaker->SuperClassID() == NODE_SUPER_CLASS_ID) {
        if (auto* found = dynamic_cast<INode*>(rmaker)) {
            node = found;
            nodeValid = true;
            return DEP_ENUM_HALT;
        }
    }
    return DEP_ENUM_SKIP;
}
