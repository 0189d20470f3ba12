// CompositeRestore: the base of the undo records that serve one composite.
// A record naming a target pins it (the host's rule), so the composite stays
// while the record can still act on it, even after its node and every
// reference to it are gone; should the composite be destroyed outright
// (DeleteMe), the record forgets it and its undo and redo do nothing.
#pragma once

#include "host/refs/Hold.h"

class SimpleComposite;

namespace tavlo {

class CompositeRestore : public RestoreObj {
public:
    explicit CompositeRestore(SimpleComposite* composite);
    ~CompositeRestore() override;
    void TargetDestroyed(ReferenceTarget* target) override;

protected:
    SimpleComposite* composite;  // null once the composite is destroyed
};

}  // namespace tavlo
