#include "simplecomposite/CompositeRestore.h"

#include "simplecomposite/SimpleComposite.h"

namespace tavlo {

CompositeRestore::CompositeRestore(SimpleComposite* c) : composite(c) { HoldPin(composite); }

// Releasing the last pin of a composite that nothing refers to any more deletes it.
CompositeRestore::~CompositeRestore() { HoldUnpin(composite); }

void CompositeRestore::TargetDestroyed(ReferenceTarget* target) {
    if (composite && target == static_cast<ReferenceTarget*>(composite)) composite = nullptr;
}

}  // namespace tavlo
