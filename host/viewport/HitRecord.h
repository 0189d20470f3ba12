// One hit of a hit test: the node hit, the modifier context it was hit
// through, its distance from the pick point (pixels), an information value
// the object chooses (a sub-object index, for instance) and optional hit data,
// which the record owns. The records of one hit list are linked: Next()
// answers the record logged after this one, null for the last.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/foundation/Types.h"

#include <memory>

class HitData;
class INode;
class ModContext;

class HOST_API HitRecord : public TavloHeapOperators {
public:
    HitRecord(INode* node, ModContext* mc, DWORD dist, ULONG info, HitData* data);
    HitRecord(const HitRecord&) = delete;
    HitRecord& operator=(const HitRecord&) = delete;
    ~HitRecord();

    HitRecord* Next() const { return next; }

    INode* nodeRef;
    ModContext* modContext;
    DWORD distance;
    ULONG hitInfo;
    HitData* hitData;           // owned; may be null
    HitRecord* next = nullptr;  // set by the hit log that holds the record
};
