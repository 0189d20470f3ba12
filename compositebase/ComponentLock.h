// ComponentLock: locks a composite's components for a scope.
#pragma once

#include "compositebase/CompositeBase.h"

#include <cassert>

/// Locks a composite's components for its lifetime (every iterator over it
/// is done at once) and gives back the state it found, so that an exception
/// cannot leave a composite locked and a nested lock does not unlock the
/// outer one.
/// @ingroup compositebase
class ComponentLock {
public:
    /// Locks composite's components until the lock goes.
    explicit ComponentLock(CompositeBase& composite)
        : composite_(composite), wasLocked_(composite.IsComponentLocked()) {
        composite_.LockComponent();
    }
    ComponentLock(const ComponentLock&) = delete;
    ComponentLock& operator=(const ComponentLock&) = delete;
    /// Unlocks the components unless they were locked already when the lock
    /// was made.
    ~ComponentLock() {
        // Nothing inside the scope may take the lock away.
        assert(composite_.IsComponentLocked());
        if (!wasLocked_) composite_.UnlockComponent();
    }

private:
    CompositeBase& composite_;
    bool wasLocked_;
};
