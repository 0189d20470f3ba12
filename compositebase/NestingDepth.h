// NestingDepth: how deeply objects are stacked through references, the
// measure the composite bounds so that its walks, which follow nesting by
// recursion (boxes, classification, evaluation, display, saving), stay well
// inside the stack. A chain counts the levels along it: each object is one
// (a composite inside a composite is 2, a leaf around a composite in a
// composite 3), except that a modifier pipeline shares the level of the
// object it is built on (a modified box in a composite is 2, as the box
// alone); controllers, modifiers, nodes and other non-objects count nothing.
// The count is the host's (ReferenceTarget::NestingLevel), which keeps the
// height below every target as links are made, so Below costs nothing; the
// walk upward is iterative and remembers what it measured, so one
// NestingDepth can measure many targets of one scene in time linear in what
// it visits.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/PointerMap.h"
#include "host/objects/Object.h"

namespace tavlo {

class COMPOSITE_API NestingDepth {
public:
    // The deepest chain a composite lets itself take part in: the host's.
    static constexpr int kMax = kMaxNestingLevels;

    // Objects on the longest chain that starts at target and follows its
    // references down (target included); 0 for null.
    int Below(ReferenceTarget* target);
    // Objects on the longest chain that ends at target, coming down to it
    // from its dependents (target included); 0 for null.
    int Above(ReferenceTarget* target);
    // The longest chain through target.
    int Through(ReferenceTarget* target);
    // Whether maker, holding target in a slot, would be part of a chain
    // longer than kMax. Costs nothing unless maker's own height grows (a
    // level is at most 1).
    static bool Deepens(ReferenceTarget* maker, ReferenceTarget* target) {
        return target && target->NestingHeight() + 1 > maker->NestingHeight() && DeepensPast(maker, target);
    }

private:
    static int Weight(ReferenceTarget* target) { return target->NestingLevel(); }
    static bool DeepensPast(ReferenceTarget* maker, ReferenceTarget* target);

    // The measures taken so far.
    PointerMap<ReferenceTarget, int> above_;
};

}  // namespace tavlo
