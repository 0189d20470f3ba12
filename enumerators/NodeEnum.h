// NodeEnum: finds the scene node that holds an object directly.
#pragma once

#include "export/CompositeExport.h"
#include "host/refs/Reference.h"

class INode;

/// Finds the scene node that holds an object directly as its object. Handed
/// to the object's DoEnumDependents; any maker other than a node (a modifier
/// pipeline, an enclosing composite) cuts its branch off, so only a node
/// referring to the object itself is found, the first one the walk reaches.
/// It holds no reference on what it points to.
/// @ingroup enumerators
class COMPOSITE_API NodeEnum : public DependentEnumProc {
public:
    /// A walk over target's dependents.
    explicit NodeEnum(ReferenceTarget* target);
    ~NodeEnum() override;
    /// One step of the walk: DEP_ENUM_HALT at the first node, DEP_ENUM_SKIP
    /// for any other maker, DEP_ENUM_CONTINUE for the target itself.
    int proc(ReferenceMaker* rmaker) override;

    /// The node found; null until one is.
    INode* Node() const { return node; }
    /// Whether a node was found.
    bool NodeIsValid() const { return nodeValid; }

private:
    ReferenceTarget* target;
    INode* node = nullptr;
    bool nodeValid = false;
};
