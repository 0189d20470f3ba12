// NameTab: a table of wide names, each one the table's own copy. An entry may
// be null. Indexing is checked like Tab's. A name stays where it is until
// its entry is changed or removed. FindName uses an index of the names,
// built at its first use and kept up to date from then on: an entry joining
// or leaving a name costs O(1) however many entries share it, and a look up
// costs O(1) too, apart from the first look up of a name after its lowest
// entry left it, which walks that name's entries once. In a table whose
// index is larger than a core's caches hold well, an entry leaves its old
// name at once but joins its new one at the next look up: a run of renames
// then touches the index only where the old names are, and the look up
// after it joins them all in one pass, in the order of their places.
//
// In a file the table is its count followed by each name as a length in
// UTF-16 units (-1 for a null entry) and the UTF-16 text.
//
// Cost: every name carries its lengths, so saving measures nothing again; a
// whole table that is loaded or copied takes one allocation for all its
// names (the block), and names set one by one are cut from large chunks
// that the table keeps (the pool), so no name costs an allocation of its own.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/IOResult.h"
#include "host/foundation/Tab.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class ILoad;
class ISave;

class HOST_API NameTab {
public:
    NameTab();
    NameTab(const NameTab& o);
    NameTab& operator=(const NameTab& o);
    ~NameTab();

    int Count() const { return names_.Count(); }
    // The name at i, null for a null entry; throws TabOutOfRangeException for a bad i.
    const wchar_t* operator[](int i) const { return names_[i]; }

    // Appends a copy of name (or a null entry); answers its index.
    int AddName(const wchar_t* name);
    // Replaces entry i with a copy of name (null allowed). An index outside
    // the table changes nothing and answers false.
    bool SetName(int i, const wchar_t* name);
    // Index of the first entry equal to name, or -1. A null name finds nothing.
    int FindName(const wchar_t* name) const;
    // Grows or shrinks to n entries; new entries are null.
    void SetSize(int n);
    // Removes num entries from start on; answers the new count.
    int Delete(int start, int num);

    // Writes the table into the current chunk.
    IOResult Save(ISave* isave) const;
    // Replaces the table with the one in the current chunk. A count that
    // the chunk cannot hold fails before anything is allocated; the texts
    // are given room by the chunk's size alone, never by a length from the
    // file, so a length that the chunk cannot hold fails without anything
    // allocated for it. A failed load frees what it made and leaves the
    // table as it was.
    IOResult Load(ILoad* iload);

private:
    struct Pool;
    // A copy of name for one entry, from the pool (null for null).
    wchar_t* Copy(const wchar_t* name);
    // Gives an entry's text back where it came from.
    void Release(wchar_t* name);
    void FreeAll();
    // The entries sharing one name, linked through links_ in no particular
    // order. A bucket is found by the name of its head entry.
    struct Bucket {
        std::uint32_t hash;
        int head;  // -1: a free place in the index
    };
    // What a bucket knows beyond its head is kept in the head's link, so
    // that the index itself stays small (8 bytes a place).
    struct Link {
        int prev = -1;
        int next = -1;
        int first = -1;  // at a head: the lowest entry, or -1 when not known
    };

    // Index upkeep; a change that moves entries drops the index instead.
    // An entry given a name while the index exists is pending (its link's
    // first is kPending, and it is listed in pending_) until JoinPending.
    // The index is one array with open addressing: a look up reads the
    // bucket's place and the head's text, not a chain of map nodes.
    void BuildIndex() const;
    void Join(int i) const;
    // Joins non-null entry i, whose text hashes to hash.
    void Join(int i, std::uint32_t hash) const;
    // Puts non-null entry i, whose link is {-1, -1, i}, into the index.
    void Enter(int i, std::uint32_t hash) const;
    // Its bucket, or the free place where it would go.
    std::size_t EnterAt(int i, std::uint32_t hash) const;
    // Whether entries given a name join the index at the next look up
    // rather than at once: an index larger than a core's own caches hold
    // well (2^16 places, 512 KB) would be missed once an entry, and is
    // cheaper to fill in the order of its places.
    static constexpr std::size_t kCachedPlaces = std::size_t(1) << 16;
    bool Deferring() const { return buckets_.size() > kCachedPlaces; }
    // Lists non-null entry i to join at the next look up.
    void Defer(int i) const;
    void JoinPending() const;
    void Leave(int i) const;
    // Takes non-null entry i, whose text hashes to hash, out of the index.
    void Leave(int i, std::uint32_t hash) const;
    void DropIndex() const;
    // The place of the bucket of name (with hash hash), or of the free place
    // where it would go.
    std::size_t FindBucket(std::wstring_view name, std::uint32_t hash) const;
    void GrowIndex(std::size_t atLeast) const;
    void EraseBucket(std::size_t at) const;

    // Every change of names_ goes through the members above, so that the
    // index always matches the entries.
    Tab<wchar_t*> names_;
    // The texts of a loaded or copied table, in one allocation; entries point
    // into it until they are changed.
    std::unique_ptr<wchar_t[]> block_;
    std::size_t blockSize_ = 0;
    // The texts of names set one by one.
    std::unique_ptr<Pool> pool_;
    // UTF-16 units of all the names, what a save writes of their texts.
    std::size_t units_ = 0;
    // Name -> its entries; built by FindName. A power of two long, at most
    // half full.
    mutable std::vector<Bucket> buckets_;
    mutable std::size_t bucketsUsed_ = 0;
    mutable std::vector<Link> links_;  // one per entry while indexed
    // Entries to join, in the order they were named; an entry named again
    // is listed again, and only its first listing still pending joins. Kept
    // below twice the entries by joining them early.
    mutable std::vector<int> pending_;
    mutable bool indexed_ = false;
};
