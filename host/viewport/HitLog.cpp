/*
 * Keeps logged hits in a vector of owned records and threads a raw next pointer through them, so
 * the list can be walked by index or by link.
 */
#include "host/viewport/HitLog.h"

#include "host/viewport/HitData.h"

HitLog::HitLog() = default;
HitLog::~HitLog() = default;

void HitLog::LogHit(INode* nr, ModContext* mc, DWORD dist, ULONG info, HitData* hitdat) {
    // Own the data first, so it is freed even if the record cannot be made.
    std::unique_ptr<HitData> data(hitdat);
    auto record = std::make_unique<HitRecord>(nr, mc, dist, info, nullptr);
    record->hitData = data.release();
    // Points at the heap record, not at the vector's slot, so it stays valid when push_back
    // reallocates.
    HitRecord* previous = records_.empty() ? nullptr : records_.back().get();
    records_.push_back(std::move(record));
    if (previous) previous->next = records_.back().get();
}

void HitLog::ClearHitList() { records_.clear(); }

HitRecord* HitLog::Get(int i) const {
    return i >= 0 && i < Count() ? records_[static_cast<std::size_t>(i)].get() : nullptr;
}

HitRecord* HitLog::ClosestHit() const {
    HitRecord* best = nullptr;
    for (const auto& r : records_)
        if (!best || r->distance < best->distance) best = r.get();
    return best;
}
