// A closed range of host time. The empty interval has both ends at
// TIME_NegInfinity and contains no time at all.
#pragma once

#include "host/foundation/Types.h"

#include <algorithm>

// Tests whether times and other intervals fall inside a span whose two ends both count, and
// narrows one span by another. The setters and the two-ended constructor store the ends as given,
// without checking their order. A start past the end contains no time, yet Empty answers true only
// when both ends are TIME_NegInfinity. Containment and intersection look for that empty mark
// before they compare ends.
class Interval {
public:
    constexpr Interval() = default;  // empty
    constexpr Interval(TimeValue start, TimeValue end) : start_(start), end_(end) {}

    constexpr TimeValue Start() const { return start_; }
    constexpr TimeValue End() const { return end_; }
    void Set(TimeValue start, TimeValue end) {
        start_ = start;
        end_ = end;
    }
    void SetStart(TimeValue t) { start_ = t; }
    void SetEnd(TimeValue t) { end_ = t; }
    void SetEmpty() { start_ = end_ = TIME_NegInfinity; }
    void SetInfinite() {
        start_ = TIME_NegInfinity;
        end_ = TIME_PosInfinity;
    }
    void SetInstant(TimeValue t) { start_ = end_ = t; }

    constexpr bool Empty() const { return start_ == TIME_NegInfinity && end_ == TIME_NegInfinity; }
    constexpr bool IsInfinite() const { return start_ == TIME_NegInfinity && end_ == TIME_PosInfinity; }
    // Without the Empty test the empty interval would contain TIME_NegInfinity, which equals both
    // its ends.
    constexpr bool InInterval(TimeValue t) const { return !Empty() && start_ <= t && t <= end_; }
    constexpr bool InInterval(const Interval& o) const {
        return !o.Empty() && InInterval(o.start_) && InInterval(o.end_);
    }

    // Intersection; an intersection with nothing in common is empty.
    constexpr Interval operator&(const Interval& o) const {
        if (Empty() || o.Empty()) return Interval();
        const TimeValue s = (std::max)(start_, o.start_);
        const TimeValue e = (std::min)(end_, o.end_);
        // Ends that touch share one instant: [0, 10] & [10, 20] gives s = e = 10 and stays [10,
        // 10], while [0, 10] & [20, 30] gives 20 > 10 and so the empty interval.
        return s > e ? Interval() : Interval(s, e);
    }
    Interval& operator&=(const Interval& o) { return *this = *this & o; }

    constexpr bool operator==(const Interval& o) const { return start_ == o.start_ && end_ == o.end_; }
    constexpr bool operator!=(const Interval& o) const { return !(*this == o); }

private:
    TimeValue start_ = TIME_NegInfinity;
    TimeValue end_ = TIME_NegInfinity;
};

constexpr Interval FOREVER(TIME_NegInfinity, TIME_PosInfinity);
constexpr Interval NEVER(TIME_NegInfinity, TIME_NegInfinity);
