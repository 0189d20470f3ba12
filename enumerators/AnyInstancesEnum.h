// AnyInstancesEnum: tells whether more than one scene node shows an object,
// directly or through pipelines, composites and leaf wrappers above it. Its
// user clears both fields, hands it to the object's DoEnumDependents and
// reads anyInstances; the walk stops at the second node. Internal to the
// library.
#pragma once

#include "host/refs/Reference.h"

class AnyInstancesEnum : public DependentEnumProc {
public:
    ~AnyInstancesEnum() override;
    int proc(ReferenceMaker* rmaker) override;

    ReferenceMaker* firstNode = nullptr;
    bool anyInstances = false;
};
