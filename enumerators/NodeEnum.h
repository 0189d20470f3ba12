// NodeEnum: finds the scene node that holds an object directly as its
// object. Handed to the object's DoEnumDependents; any maker other than a
// node (a modifier pipeline, an enclosing composite) cuts its branch off, so
// only a node referring to the object itself is found, the first one the
// walk reaches. It holds no reference on what it points to.
#pragma once

#include "host/refs/Reference.h"
#include "export/CompositeExport.h"

class INode;

class COMPOSITE_API NodeEnum : public DependentEnumProc {
public:
    explicit NodeEnum(ReferenceTarget* target);
    ~NodeEnum() override;
    int proc(ReferenceMaker* rmaker) override;

    INode* Node() const { return node; }
    bool NodeIsValid() const { return nodeValid; }

private:
    ReferenceTarget* target;
    INode* node = nullptr;
    bool nodeValid = false;
};
