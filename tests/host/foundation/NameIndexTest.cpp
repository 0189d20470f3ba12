#include "host/foundation/NameTab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

namespace {

// A small generator, the same on every platform: next(below) is in [0, below).
struct Random {
    std::uint32_t seed;
    std::uint32_t operator()(std::uint32_t below) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % below;
    }
};

// The first entry equal to name, found the slow way.
int FirstByScan(const NameTab& names, const wchar_t* name) {
    for (int i = 0; i < names.Count(); ++i)
        if (names[i] && std::wcscmp(names[i], name) == 0) return i;
    return -1;
}

// A long run of joins and leaves over a few shared names (adds, renames,
// clearing, shrinking and growing, deleting from the middle): after every
// step each name is found at its first entry. The look ups come at random
// moments, so the lowest entry of a name is often the one that just left.
TEST(NameIndexTest, LookUpsFollowJoiningAndLeaving) {
    const std::vector<std::wstring> pool = {L"Box", L"Wheel", L"Axle", L"Box001", L""};
    Random next{12345};
    NameTab names;
    names.FindName(L"Box");  // the index exists from here on
    for (int step = 0; step < 4000; ++step) {
        const std::uint32_t op = next(100);
        const wchar_t* name = pool[next(static_cast<std::uint32_t>(pool.size()))].c_str();
        if (op < 30 || names.Count() == 0) {
            names.AddName(op % 7 == 0 ? nullptr : name);
        } else if (op < 80) {
            names.SetName(static_cast<int>(next(static_cast<std::uint32_t>(names.Count()))),
                          op % 9 == 0 ? nullptr : name);
        } else if (op < 86) {
            names.SetSize(names.Count() - static_cast<int>(next(4)));
        } else if (op < 90) {
            names.SetSize(names.Count() + static_cast<int>(next(3)));
        } else if (op < 92) {
            names.Delete(static_cast<int>(next(static_cast<std::uint32_t>(names.Count()))),
                         1 + static_cast<int>(next(3)));
        } else if (op < 93) {
            NameTab copy(names);
            names = copy;
        }
        if (next(3) == 0) {
            for (const std::wstring& p : pool)
                ASSERT_EQ(names.FindName(p.c_str()), FirstByScan(names, p.c_str()))
                    << "step " << step << " '" << p.c_str() << "'";
        }
    }
}

// Every entry of one name leaving, lowest first, then coming back highest
// first (as removals and their undo do): the first entry is right each time.
TEST(NameIndexTest, SharedNameLeftAndJoinedAgainInBothOrders) {
    NameTab names;
    for (int i = 0; i < 8; ++i) names.AddName(i % 2 ? L"Box" : L"Ball");
    EXPECT_EQ(names.FindName(L"Box"), 1);
    for (int i = 1; i < 8; i += 2) {
        names.SetName(i, nullptr);
        EXPECT_EQ(names.FindName(L"Box"), i + 2 < 8 ? i + 2 : -1) << i;
    }
    for (int i = 7; i >= 1; i -= 2) {
        names.SetName(i, L"Box");
        EXPECT_EQ(names.FindName(L"Box"), i) << i;
    }
    // The entry whose text the index was keyed by goes while others stay.
    names.SetName(0, L"Other");
    names.SetName(2, L"Other");
    EXPECT_EQ(names.FindName(L"Ball"), 4);
    EXPECT_EQ(names.FindName(L"Other"), 0);
}

// Thousands of distinct names renamed at random, some to names already
// taken, others cleared: names that share a place in the index must stay
// findable when one of them leaves, and names that left must not be found.
TEST(NameIndexTest, ManyDistinctNamesRenamedAtRandom) {
    constexpr int kCount = 3000;
    const auto nameOf = [](std::uint32_t k) { return L"Part" + std::to_wstring(k); };
    NameTab names;
    for (int i = 0; i < kCount; ++i) names.AddName(nameOf(static_cast<std::uint32_t>(i)).c_str());
    Random next{99};
    names.FindName(L"Part0");
    for (int step = 0; step < 20000; ++step) {
        const int i = static_cast<int>(next(kCount));
        const std::uint32_t k = next(2 * kCount);
        if (k % 11 == 0)
            names.SetName(i, nullptr);
        else
            names.SetName(i, nameOf(k).c_str());
        if (step % 500 == 0) {
            for (std::uint32_t probe = 0; probe < 2 * kCount; probe += 7) {
                const std::wstring p = nameOf(probe);
                ASSERT_EQ(names.FindName(p.c_str()), FirstByScan(names, p.c_str())) << "step " << step;
            }
        }
    }
    for (std::uint32_t probe = 0; probe < 2 * kCount; ++probe) {
        const std::wstring p = nameOf(probe);
        ASSERT_EQ(names.FindName(p.c_str()), FirstByScan(names, p.c_str())) << p.c_str();
    }
}

// A table large enough that names join the index at the next look up
// rather than at once: runs of changes of every length between look ups
// (one entry, a few hundred, many thousands), over shared and distinct
// names, with the table shrinking and growing under pending entries.
TEST(NameIndexTest, LargeTableCatchesUpAtEachLookUp) {
    constexpr int kCount = 40000;
    const auto nameOf = [](std::uint32_t k) {
        return k % 3 == 0 ? std::wstring(L"Shared") : L"Part" + std::to_wstring(k);
    };
    NameTab names;
    for (int i = 0; i < kCount; ++i) names.AddName(nameOf(static_cast<std::uint32_t>(i)).c_str());
    Random next{7};
    const auto check = [&](const char* when) {
        for (std::uint32_t probe = 0; probe < 3 * kCount; probe += 2999) {
            const std::wstring p = nameOf(probe);
            ASSERT_EQ(names.FindName(p.c_str()), FirstByScan(names, p.c_str())) << when << " " << p.c_str();
        }
        ASSERT_EQ(names.FindName(L"Shared"), FirstByScan(names, L"Shared")) << when;
    };
    names.FindName(L"Shared");
    for (const int run : {1, 3, 300, 20000, 1, 5000, 2, 60000}) {
        for (int step = 0; step < run; ++step) {
            const std::uint32_t op = next(100);
            const std::wstring name = nameOf(next(3 * kCount));
            if (op < 70 && names.Count() > 0) {
                const int i = static_cast<int>(next(static_cast<std::uint32_t>(names.Count())));
                names.SetName(i, op % 13 == 0 ? nullptr : name.c_str());
            } else if (op < 90) {
                names.AddName(name.c_str());
            } else if (op < 95) {
                names.SetSize(names.Count() - static_cast<int>(next(8)));
            } else {
                names.SetSize(names.Count() + static_cast<int>(next(5)));
            }
        }
        check("after a run");
    }
    // The same few entries renamed over and over, far more often than the
    // table has entries, before one look up.
    for (int step = 0; step < 3 * kCount; ++step)
        names.SetName(step % 10, nameOf(static_cast<std::uint32_t>(step % 7 == 0 ? 0 : kCount + step)).c_str());
    check("after renaming a few entries again and again");
    EXPECT_EQ(names.FindName(L"Shared"), FirstByScan(names, L"Shared"));
}

}  // namespace
