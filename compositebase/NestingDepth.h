// NestingDepth: how deeply objects are stacked through references, the
// measure the composite bounds so that its walks, which follow nesting by
// recursion (boxes, classification, evaluation, display, saving), stay well
// inside the stack. A chain counts the objects along it (a composite inside
// a composite is 2, a leaf around a composite in a composite 3); controllers,
// nodes and other non-objects on the way count nothing. Both walks are
// iterative and remember what they measured, so one NestingDepth can measure
// many targets of one scene in time linear in what it visits.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/PointerMap.h"
#include "host/objects/Object.h"
#include "simplecomposite/KindCache.h"

class COMPOSITE_API NestingDepth {
public:
    // The deepest chain a composite lets itself take part in.
    static constexpr int kMax = 64;

    // Objects on the longest chain that starts at target and follows its
    // references down (target included); 0 for null.
    int Below(ReferenceTarget* target);
    // Objects on the longest chain that ends at target, coming down to it
    // from its dependents (target included); 0 for null.
    int Above(ReferenceTarget* target);
    // The longest chain through target.
    int Through(ReferenceTarget* target);

private:
    // An object counts one, anything else nothing.
    int Weight(ReferenceTarget* target) { return objects_.Is(target) ? 1 : 0; }

    // The measures taken so far; a target that refers to nothing is not
    // kept (its measure is its weight).
    PointerMap<ReferenceTarget, int> below_;
    PointerMap<ReferenceTarget, int> above_;
    KindCache<Object> objects_;
};
