#include "enumerators/AnyInstancesEnum.h"

AnyInstancesEnum::~AnyInstancesEnum() = default;

int AnyInstancesEnum::proc(ReferenceMaker* rmaker) {
    if (rmaker->SuperClassID() != NODE_SUPER_CLASS_ID) return DEP_ENUM_CONTINUE;
    if (!firstNode) {
        firstNode = rmaker;
        return DEP_ENUM_SKIP;  // nothing above a node shows the object again
    }
    anyInstances = true;
    return DEP_ENUM_HALT;
}
