// Interface_ID: the two-word identity of an interface that objects answer
// through the interface query, beside the one-word ids of the older query.
#pragma once

#include "host/foundation/Types.h"

class Interface_ID {
public:
    constexpr Interface_ID() = default;
    constexpr Interface_ID(ULONG a, ULONG b) : a_(a), b_(b) {}
    constexpr ULONG PartA() const { return a_; }
    constexpr ULONG PartB() const { return b_; }
    constexpr bool operator==(const Interface_ID& o) const { return a_ == o.a_ && b_ == o.b_; }
    constexpr bool operator!=(const Interface_ID& o) const { return !(*this == o); }

private:
    ULONG a_ = 0;
    ULONG b_ = 0;
};
