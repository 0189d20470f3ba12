// The hits a hit test logged, in the order they were logged. The log owns
// its records (and through them their hit data) until it is cleared. The
// list can be walked from First() through each record's Next().
#pragma once

#include "host/viewport/HitRecord.h"

#include <memory>
#include <utility>
#include <vector>

class HOST_API HitLog {
public:
    HitLog();
    HitLog(const HitLog&) = delete;
    HitLog& operator=(const HitLog&) = delete;
    ~HitLog();

    // Takes ownership of hitdat (which may be null).
    void LogHit(INode* nr, ModContext* mc, DWORD dist, ULONG info, HitData* hitdat = nullptr);
    void ClearHitList();

    int Count() const { return static_cast<int>(records_.size()); }
    // Record i in logging order; null outside the log.
    HitRecord* Get(int i) const;
    HitRecord* First() const { return Get(0); }
    // The record of least distance, the first logged of equal ones; null for
    // an empty log.
    HitRecord* ClosestHit() const;

private:
    std::vector<std::unique_ptr<HitRecord>> records_;
};
