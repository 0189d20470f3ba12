#include "host/foundation/PointerMap.h"

#include <gtest/gtest.h>

#include <vector>

using tavlo::PointerMap;

namespace {

// After Reserve(n) the array does not move while n keys go in: a value
// found before the insertions is the one found after them. Reserving for
// fewer keys than the map holds keeps every entry.
TEST(PointerMapReserveTest, ReservedRoomTakesThatManyKeysInPlace) {
    std::vector<int> keys(1000);
    PointerMap<int, int> map;
    map.Reserve(keys.size());
    bool inserted = false;
    int* first = &map.Insert(&keys[0], 42, inserted);
    for (std::size_t k = 1; k < keys.size(); ++k) map.Insert(&keys[k], static_cast<int>(k), inserted);
    EXPECT_EQ(map.Find(&keys[0]), first);
    EXPECT_EQ(*first, 42);

    map.Reserve(10);
    map.Reserve(4 * keys.size());
    ASSERT_EQ(map.Size(), keys.size());
    for (std::size_t k = 1; k < keys.size(); ++k) {
        const int* value = map.Find(&keys[k]);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, static_cast<int>(k));
    }
}

}  // namespace
