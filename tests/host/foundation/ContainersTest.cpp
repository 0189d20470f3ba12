#include "host/foundation/BitArray.h"
#include "host/foundation/Exceptions.h"
#include "host/foundation/HeapOperators.h"
#include "host/foundation/NameTab.h"
#include "host/foundation/Tab.h"
#include "host/foundation/TavloArray.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// ---- Range errors -------------------------------------------------------------

// Each checked container throws an OutOfRangeException carrying its own message.
TEST(RangeErrorTest, Messages) {
    Tab<int> tab;
    try {
        tab[0] = 1;
        FAIL() << "no exception";
    } catch (const TabOutOfRangeException& e) {
        EXPECT_STREQ(e.GetMessage(), L"Invalid index passed into a Tavlo SDK Tab::operator[]");
        EXPECT_STREQ(e.what(), "Invalid index passed into a Tavlo SDK Tab::operator[]");
    }

    TavloSDK::Array<int> array;
    try {
        array[0] = 1;
        FAIL() << "no exception";
    } catch (const OutOfRangeException& e) {
        EXPECT_STREQ(e.GetMessage(), L"Argument index out of bounds, passed into a TavloSDK::Array::operator[]");
    }

    // Tab's exception is caught as the general one too.
    EXPECT_THROW(tab[0], OutOfRangeException);
}

// ---- Tab ----------------------------------------------------------------------

// Every bad index throws, also on a table that has storage but no items.
TEST(TabTest, BadIndexThrows) {
    Tab<int> never;
    EXPECT_FALSE(never.HasTable());
    EXPECT_THROW(never[0], TabOutOfRangeException);

    Tab<int> emptied;
    emptied.Append(1, nullptr);
    emptied.ZeroCount();
    EXPECT_TRUE(emptied.HasTable());
    EXPECT_THROW(emptied[0], TabOutOfRangeException);

    Tab<int> tab;
    const int values[] = {1, 2, 3};
    tab.Append(3, values);
    const Tab<int>& readOnly = tab;
    for (int bad : {-1, 3, 4, INT_MAX, INT_MIN}) {
        EXPECT_THROW(tab[bad], TabOutOfRangeException) << bad;
        EXPECT_THROW(readOnly[bad], TabOutOfRangeException) << bad;
        EXPECT_THROW(tab.Addr(bad), TabOutOfRangeException) << bad;
    }
    EXPECT_EQ(readOnly[2], 3);
}

// Append and Insert answer where the items went; new items without a source are zero.
TEST(TabTest, AppendInsertSetCount) {
    Tab<int> tab;
    const int a[] = {1, 2};
    const int b[] = {7, 8, 9};
    EXPECT_EQ(tab.Append(2, a), 0);
    EXPECT_EQ(tab.Append(1, nullptr), 2);
    EXPECT_EQ(tab.Insert(1, 3, b), 1);
    EXPECT_EQ(tab.Insert(tab.Count(), 1, a), 6);
    EXPECT_EQ(std::vector<int>(tab.begin(), tab.end()), (std::vector<int>{1, 7, 8, 9, 2, 0, 1}));
    EXPECT_EQ(tab.Append(0, a), 7);
    EXPECT_EQ(tab.Count(), 7);

    EXPECT_THROW(tab.Insert(-1, 1, a), TabOutOfRangeException);
    EXPECT_THROW(tab.Insert(8, 1, a), TabOutOfRangeException);
    EXPECT_EQ(tab.Count(), 7);

    Tab<int*> pointers;
    pointers.SetCount(3);
    for (int* p : pointers) EXPECT_EQ(p, nullptr);
    pointers.SetCount(-5);
    EXPECT_EQ(pointers.Count(), 0);
}

// Appending or inserting the table's own items copies them right, also when the storage moves.
TEST(TabTest, AppendFromItself) {
    Tab<std::string> tab;
    tab.Append(1, nullptr);
    tab[0] = "first item, long enough to live on the heap";
    for (int round = 0; round < 6; ++round) {
        tab.Shrink();  // no spare room: the next append must move the storage
        tab.Append(1, tab.Addr(0));
        tab.Insert(0, 1, tab.Addr(tab.Count() - 1));
    }
    ASSERT_EQ(tab.Count(), 13);
    for (const std::string& s : tab) EXPECT_EQ(s, "first item, long enough to live on the heap");
}

// Delete removes what lies in range, clips a count past the end, and ignores a bad start.
TEST(TabTest, Delete) {
    struct Case {
        int start, num;
        std::vector<int> left;
    };
    const std::vector<Case> cases = {
        {1, 2, {0, 3, 4}},          {3, 10, {0, 1, 2}},       {0, 5, {}},
        {4, INT_MAX, {0, 1, 2, 3}}, {-1, 2, {0, 1, 2, 3, 4}}, {5, 1, {0, 1, 2, 3, 4}},
        {2, 0, {0, 1, 2, 3, 4}},    {2, -3, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        Tab<int> tab;
        const int values[] = {0, 1, 2, 3, 4};
        tab.Append(5, values);
        EXPECT_EQ(tab.Delete(c.start, c.num), static_cast<int>(c.left.size())) << c.start << "," << c.num;
        EXPECT_EQ(std::vector<int>(tab.begin(), tab.end()), c.left) << c.start << "," << c.num;
    }
}

// Appending one at a time moves the storage only a logarithmic number of times.
TEST(TabTest, GrowsGeometrically) {
    Tab<int> tab;
    std::set<const int*> places;
    for (int i = 0; i < 100000; ++i) {
        tab.Append(1, &i);
        places.insert(tab.begin());
    }
    EXPECT_LE(places.size(), 40u);
    EXPECT_EQ(tab[99999], 99999);
}

// ---- TavloSDK::Array ---------------------------------------------------------------

// The indexer checks every index against the used length.
TEST(ArrayTest, BadIndexThrows) {
    TavloSDK::Array<int> array;
    array.append(5).append(6);
    const TavloSDK::Array<int>& readOnly = array;
    for (std::size_t bad : {std::size_t(2), std::size_t(100), static_cast<std::size_t>(-1)}) {
        EXPECT_THROW(array[bad], OutOfRangeException) << bad;
        EXPECT_THROW(readOnly[bad], OutOfRangeException) << bad;
    }
    EXPECT_EQ(readOnly[1], 6);
    EXPECT_FALSE(array.removeAt(2));
    EXPECT_TRUE(array.removeAt(0));
    EXPECT_EQ(array[0], 6);
    EXPECT_THROW(array[1], OutOfRangeException);
}

// Storage grows by at least the growth step, by at least half when large, and a zero step counts as one.
TEST(ArrayTest, GrowthStep) {
    TavloSDK::Array<int> array(16);
    EXPECT_EQ(array.growthStep(), 16u);
    array.append(1);
    EXPECT_GE(array.lengthReserved(), 16u);

    EXPECT_EQ(TavloSDK::Array<int>(0).growthStep(), 1u);

    TavloSDK::Array<int> one(1);
    std::set<std::size_t> reservations;
    for (int i = 0; i < 100000; ++i) {
        one.append(i);
        reservations.insert(one.lengthReserved());
    }
    EXPECT_LE(reservations.size(), 40u);

    TavloSDK::Array<int> sized(4);
    sized.setLengthUsed(3, 9);
    EXPECT_EQ(sized.length(), 3u);
    EXPECT_EQ(sized[2], 9);
    sized.removeAll();
    EXPECT_TRUE(sized.isEmpty());
}

// Appending an element of the array itself, or filling with one, copies it right when storage moves.
TEST(ArrayTest, AppendFromItself) {
    TavloSDK::Array<std::string> array(1);
    array.append("an element long enough to live on the heap");
    for (int i = 0; i < 20; ++i) array.append(array[0]);
    for (std::size_t i = 0; i < array.length(); ++i) EXPECT_EQ(array[i], "an element long enough to live on the heap");

    TavloSDK::Array<std::string> filled(1);
    filled.append("fill from inside, long enough to live on the heap");
    filled.setLengthUsed(500, filled[0]);
    for (std::size_t i = 0; i < filled.length(); ++i)
        EXPECT_EQ(filled[i], "fill from inside, long enough to live on the heap");
}

// ---- BitArray -----------------------------------------------------------------

class CollectBits : public BitArrayCallback {
public:
    void proc(int index) override { bits.push_back(index); }
    std::vector<int> bits;
};

// Bits set and cleared across word boundaries are counted and listed lowest first.
TEST(BitArrayTest, SetClearCountEnumerate) {
    BitArray bits(200);
    EXPECT_EQ(bits.GetSize(), 200);
    EXPECT_TRUE(bits.IsEmpty());
    for (int i : {0, 63, 64, 129, 199}) bits.Set(i);
    bits.Set(5, true);
    bits.Set(5, false);
    EXPECT_EQ(bits.NumberSet(), 5);
    EXPECT_TRUE(bits[63]);
    EXPECT_TRUE(bits[64]);
    EXPECT_FALSE(bits[65]);
    bits.Clear(63);
    EXPECT_FALSE(bits[63]);

    CollectBits found;
    bits.EnumSet(found);
    EXPECT_EQ(found.bits, (std::vector<int>{0, 64, 129, 199}));

    bits.SetAll();
    EXPECT_EQ(bits.NumberSet(), 200);  // nothing past the size is counted
    bits.ClearAll();
    EXPECT_FALSE(bits.AnyBitSet());
}

// Outside the array a read answers false and a write changes nothing.
TEST(BitArrayTest, OutsideTheArray) {
    BitArray bits(70);
    for (int i : {-1, 70, 71, 128, 1000, INT_MAX, INT_MIN}) {
        bits.Set(i);
        EXPECT_FALSE(bits[i]) << i;
        bits.Clear(i);
    }
    EXPECT_EQ(bits.NumberSet(), 0);
    EXPECT_EQ(bits.GetSize(), 70);

    BitArray none;
    none.Set(0);
    EXPECT_FALSE(none[0]);
    EXPECT_EQ(none.NumberSet(), 0);
}

// SetSize with save keeps the bits that remain; without it clears all; cut bits do not come back.
TEST(BitArrayTest, Resize) {
    BitArray bits(10);
    bits.Set(3);
    bits.Set(9);
    bits.SetSize(300, true);
    EXPECT_TRUE(bits[3]);
    EXPECT_TRUE(bits[9]);
    bits.Set(250);
    EXPECT_EQ(bits.NumberSet(), 3);

    bits.SetSize(8, true);  // cuts 9 and 250
    EXPECT_EQ(bits.NumberSet(), 1);
    bits.SetSize(300, true);
    EXPECT_FALSE(bits[9]);
    EXPECT_FALSE(bits[250]);
    EXPECT_EQ(bits.NumberSet(), 1);

    bits.SetSize(300);
    EXPECT_EQ(bits.NumberSet(), 0);
    bits.SetSize(-4);
    EXPECT_EQ(bits.GetSize(), 0);
}

// A copy is equal and independent; arrays differing in size or bits are not equal.
TEST(BitArrayTest, CopyAndCompare) {
    BitArray a(100);
    a.Set(77);
    BitArray b;
    b = a;
    EXPECT_EQ(a, b);
    b.Set(1);
    EXPECT_FALSE(a[1]);
    EXPECT_NE(a, b);

    BitArray c(a);
    EXPECT_EQ(c, a);
    c.SetSize(101, true);
    EXPECT_NE(c, a);
}

// Every change gives a new stamp, including one that sets a bit already
// set; a copy holds the original's bits and stamp until either changes.
TEST(BitArrayTest, StampNamesTheBits) {
    BitArray a(100);
    std::vector<std::uint64_t> seen{a.Stamp()};
    const auto changed = [&](const char* what) {
        EXPECT_EQ(std::count(seen.begin(), seen.end(), a.Stamp()), 0) << what;
        seen.push_back(a.Stamp());
    };
    a.Set(7);
    changed("Set");
    a.Set(7);
    changed("Set again");
    a.Clear(7);
    changed("Clear");
    a.SetAll();
    changed("SetAll");
    a.ClearAll();
    changed("ClearAll");
    a.SetSize(200, true);
    changed("SetSize");

    BitArray b(a);
    EXPECT_EQ(b.Stamp(), a.Stamp());
    b.Set(3);
    EXPECT_NE(b.Stamp(), a.Stamp());
    b = a;
    EXPECT_EQ(b.Stamp(), a.Stamp());
    BitArray moved(std::move(b));
    EXPECT_EQ(moved.Stamp(), a.Stamp());
    EXPECT_EQ(moved, a);
    // The emptied array is an empty one, and keeps no stamp of those bits.
    EXPECT_EQ(b.GetSize(), 0);  // NOLINT(bugprone-use-after-move)
    EXPECT_EQ(b.Stamp(), 0u);
    b = std::move(moved);
    EXPECT_EQ(b, a);
    EXPECT_EQ(b.Stamp(), a.Stamp());
    EXPECT_EQ(moved.Stamp(), 0u);  // NOLINT(bugprone-use-after-move)
    // A move never allocates, so the classes holding bit arrays (shapes,
    // meshes) keep moves that cannot fail.
    static_assert(std::is_nothrow_move_constructible_v<BitArray>);
    static_assert(std::is_nothrow_move_assignable_v<BitArray>);

    // Outside the array nothing changes, and the stamp stays.
    const std::uint64_t before = a.Stamp();
    a.Set(-1);
    a.Clear(500);
    EXPECT_EQ(a.Stamp(), before);
}

// NextSet finds the lowest set bit at or above a start, across words.
TEST(BitArrayTest, NextSet) {
    BitArray bits(300);
    for (int i : {0, 63, 64, 200, 299}) bits.Set(i);
    struct Case {
        int from, next;
    } cases[] = {{-5, 0}, {0, 0}, {1, 63}, {64, 64}, {65, 200}, {201, 299}, {299, 299}, {300, -1}, {1000, -1}};
    for (const Case& c : cases) EXPECT_EQ(bits.NextSet(c.from), c.next) << c.from;
    EXPECT_EQ(BitArray().NextSet(0), -1);
    EXPECT_EQ(BitArray(64).NextSet(0), -1);
}

// ---- NameTab ----------------------------------------------------------------

// Names are the table's own copies; null entries are kept and never found.
TEST(NameTabTest, OwnCopiesAndNullNames) {
    NameTab names;
    wchar_t buffer[8] = L"alpha";
    EXPECT_EQ(names.AddName(buffer), 0);
    EXPECT_EQ(names.AddName(nullptr), 1);
    EXPECT_EQ(names.AddName(L"beta"), 2);
    std::wcscpy(buffer, L"gamma");
    EXPECT_STREQ(names[0], L"alpha");
    EXPECT_NE(names[0], buffer);
    EXPECT_EQ(names[1], nullptr);

    EXPECT_EQ(names.FindName(L"beta"), 2);
    EXPECT_EQ(names.FindName(L"gamma"), -1);
    EXPECT_EQ(names.FindName(nullptr), -1);
    EXPECT_EQ(names.FindName(L""), -1);
    EXPECT_THROW(names[3], TabOutOfRangeException);
    EXPECT_THROW(names[-1], TabOutOfRangeException);
}

// SetName replaces an entry in range (null allowed) and refuses one outside.
TEST(NameTabTest, SetName) {
    NameTab names;
    names.AddName(L"one");
    names.AddName(L"two");
    EXPECT_TRUE(names.SetName(0, L"uno"));
    EXPECT_TRUE(names.SetName(1, nullptr));
    EXPECT_TRUE(names.SetName(1, L"dos"));
    EXPECT_TRUE(names.SetName(0, names[0]));  // its own text
    EXPECT_STREQ(names[0], L"uno");
    EXPECT_STREQ(names[1], L"dos");
    EXPECT_FALSE(names.SetName(2, L"tres"));
    EXPECT_FALSE(names.SetName(-1, L"tres"));
    EXPECT_EQ(names.Count(), 2);
}

// SetSize adds null entries or frees the cut ones; Delete removes a clipped range.
TEST(NameTabTest, SizeAndDelete) {
    NameTab names;
    for (const wchar_t* n : {L"a", L"b", L"c", L"d", L"e"}) names.AddName(n);
    names.SetSize(7);
    EXPECT_EQ(names[6], nullptr);
    names.SetSize(5);
    EXPECT_EQ(names.Count(), 5);

    EXPECT_EQ(names.Delete(1, 2), 3);
    EXPECT_STREQ(names[1], L"d");
    EXPECT_EQ(names.Delete(2, INT_MAX), 2);
    EXPECT_EQ(names.Delete(5, 1), 2);
    EXPECT_EQ(names.Delete(-1, 1), 2);
    EXPECT_EQ(names.Delete(0, 0), 2);
    EXPECT_STREQ(names[0], L"a");
    EXPECT_STREQ(names[1], L"d");
    names.SetSize(-1);
    EXPECT_EQ(names.Count(), 0);
}

// Copies are deep: each table owns its strings and changes to one leave the other alone.
TEST(NameTabTest, DeepCopy) {
    NameTab original;
    original.AddName(L"kept");
    original.AddName(nullptr);

    NameTab copy(original);
    NameTab assigned;
    assigned.AddName(L"replaced");
    assigned = original;
    for (const NameTab* t : {&copy, &assigned}) {
        ASSERT_EQ(t->Count(), 2);
        EXPECT_STREQ((*t)[0], L"kept");
        EXPECT_NE((*t)[0], original[0]);
        EXPECT_EQ((*t)[1], nullptr);
    }
    copy.SetName(0, L"changed");
    EXPECT_STREQ(original[0], L"kept");

    const NameTab& same = original;
    original = same;
    EXPECT_STREQ(original[0], L"kept");
}

// ---- Host heap ----------------------------------------------------------------

struct HeapThing : TavloHeapOperators {
    int value = 0;
};

// Failing allocations throw (or answer null for nothrow) for the count asked, then succeed; live blocks are counted.
TEST(HostHeapTest, InjectedFailuresAndLiveBlocks) {
    const long before = TavloHeap::LiveBlocks();
    TavloHeap::FailNextAllocations(2);
    EXPECT_THROW(new HeapThing(), std::bad_alloc);
    EXPECT_EQ(new (std::nothrow) HeapThing(), nullptr);
    EXPECT_EQ(TavloHeap::LiveBlocks(), before);

    auto* a = new HeapThing();
    auto* many = new HeapThing[3];
    EXPECT_EQ(TavloHeap::LiveBlocks(), before + 2);
    delete a;
    delete[] many;
    EXPECT_EQ(TavloHeap::LiveBlocks(), before);

    TavloHeap::FailNextAllocations(-3);
    auto* b = new HeapThing();
    delete b;

    TavloHeap::FailNextAllocations(1);
    EXPECT_THROW(new HeapThing[2], std::bad_alloc);
    TavloHeap::FailNextAllocations(0);
    EXPECT_EQ(TavloHeap::LiveBlocks(), before);
}

}  // namespace
