// Extra data an object attaches to a hit it logs (which face, which vertex).
// Objects derive their own kinds; the hit log owns what it is given and
// deletes it with the hit record.
#pragma once

#include "host/foundation/HeapOperators.h"

class HOST_API HitData : public TavloHeapOperators {
public:
    HitData();
    HitData(const HitData&) = delete;
    HitData& operator=(const HitData&) = delete;
    virtual ~HitData();
};
