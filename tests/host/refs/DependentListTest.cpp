#include "host/refs/DependentList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makers are only named by the list, never called: addresses in an array do.
ReferenceMaker* Maker(std::vector<char>& arena, std::size_t i) { return reinterpret_cast<ReferenceMaker*>(&arena[i]); }

// Past the two held inline the list grows and keeps every entry in order;
// a copy is a whole copy, alone in its storage; shortening and popping
// keep the front.
TEST(DependentListTest, GrowsPastTheInlineEntriesAndCopiesWhole) {
    std::vector<char> arena(64);
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{40}}) {
        SCOPED_TRACE(count);
        DependentList list;
        for (std::size_t i = 0; i < count; ++i) list.push_back(Maker(arena, i));
        ASSERT_EQ(list.size(), count);
        for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(list[i], Maker(arena, i));

        DependentList copy(list);
        list[0] = nullptr;
        EXPECT_EQ(copy[0], Maker(arena, 0));
        ASSERT_EQ(copy.size(), count);
        EXPECT_EQ(copy.back(), Maker(arena, count - 1));

        DependentList assigned;
        assigned.push_back(Maker(arena, 63));
        assigned = copy;
        EXPECT_EQ(std::vector<ReferenceMaker*>(assigned.begin(), assigned.end()),
                  std::vector<ReferenceMaker*>(copy.begin(), copy.end()));

        copy.shrink_to(count / 2);
        EXPECT_EQ(copy.size(), count / 2);
        if (!copy.empty()) {
            copy.pop_back();
            EXPECT_EQ(copy.size(), count / 2 - 1);
        }
    }
}

}  // namespace
