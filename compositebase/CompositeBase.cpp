/*
 * Holds the lock on a composite's components and the defaults that send its walks through
 * MakeIterator().
 */
#include "compositebase/CompositeBase.h"

#include "component/CompositeIteratorBase.h"
#include "host/geometry/ShapeHierarchy.h"

using tavlo::ComponentRecords;

CompositeBase::CompositeBase() = default;

CompositeBase::~CompositeBase() { delete curveHierarchy; }

void CompositeBase::DeleteThis() { delete this; }

// The lock is one bit, not a count: one unlock ends any number of locks, so ComponentLock
// remembers the earlier state.
void CompositeBase::LockComponent() { SetAFlag(A_COMPONENT_LOCK); }
void CompositeBase::UnlockComponent() { ClearAFlag(A_COMPONENT_LOCK); }
bool CompositeBase::IsComponentLocked() const { return TestAFlag(A_COMPONENT_LOCK); }

const ComponentRecords* CompositeBase::Records() const { return nullptr; }

bool CompositeBase::HitCandidates(TimeValue, INode*, int, int, IPoint2*, ViewExp*, std::vector<int>&) { return false; }
