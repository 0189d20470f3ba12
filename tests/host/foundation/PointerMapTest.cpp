#include "host/foundation/PointerMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

using tavlo::PointerMap;

namespace {

struct Thing {};

// Distinct keys; the map only compares and hashes the addresses.
Thing* Key(std::uintptr_t i) { return reinterpret_cast<Thing*>((i + 1) * 16); }

// A long run of random inserts, erases and look ups agrees with an ordered
// map at every step: erasing from the middle of a probe run must keep every
// later entry of the run findable, and growing must keep every entry.
TEST(PointerMapTest, AgreesWithAnOrderedMapThroughInsertsAndErases) {
    PointerMap<Thing, int> map;
    std::map<Thing*, int> model;
    std::mt19937 random(7);
    // Few keys, many operations: runs collide, grow and empty repeatedly.
    std::uniform_int_distribution<int> keys(0, 300), ops(0, 2);
    for (int step = 0; step < 60000; ++step) {
        Thing* k = Key(static_cast<std::uintptr_t>(keys(random)));
        switch (ops(random)) {
            case 0: {
                bool inserted = false;
                int& value = map.Insert(k, -1, inserted);
                ASSERT_EQ(inserted, model.count(k) == 0) << "step " << step;
                if (inserted) {
                    EXPECT_EQ(value, -1);
                }
                value = step;
                model[k] = step;
                break;
            }
            case 1:
                map.Erase(k);
                model.erase(k);
                break;
            default: {
                const int* found = map.Find(k);
                auto it = model.find(k);
                ASSERT_EQ(found != nullptr, it != model.end()) << "step " << step;
                if (found) {
                    EXPECT_EQ(*found, it->second);
                }
            }
        }
        ASSERT_EQ(map.Size(), model.size());
    }
    std::vector<Thing*> keysHeld = map.Keys(), expected;
    for (const auto& [k, value] : model) {
        ASSERT_NE(map.Find(k), nullptr);
        EXPECT_EQ(*map.Find(k), value);
        expected.push_back(k);
    }
    std::sort(keysHeld.begin(), keysHeld.end());
    EXPECT_EQ(keysHeld, expected);
}

// Emptied by erasing, the map answers nothing and takes new keys again; a
// null key is never found.
TEST(PointerMapTest, EmptiedMapStartsAgain) {
    PointerMap<Thing, int> map;
    EXPECT_EQ(map.Find(Key(1)), nullptr);
    map.Erase(Key(1));
    EXPECT_TRUE(map.Keys().empty());
    bool inserted = false;
    for (std::uintptr_t i = 0; i < 1000; ++i) map.Insert(Key(i), static_cast<int>(i), inserted);
    for (std::uintptr_t i = 0; i < 1000; ++i) EXPECT_EQ(*map.Find(Key(i)), static_cast<int>(i));
    for (std::uintptr_t i = 0; i < 1000; ++i) map.Erase(Key(i));
    EXPECT_TRUE(map.Empty());
    EXPECT_EQ(map.Find(Key(5)), nullptr);
    map.Insert(Key(5), 9, inserted);
    EXPECT_TRUE(inserted);
    EXPECT_EQ(*map.Find(Key(5)), 9);
    EXPECT_EQ(map.Find(nullptr), nullptr);
}

}  // namespace
