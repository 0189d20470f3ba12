// NameTab: a table of wide names, each one the table's own copy. An entry may
// be null. Indexing is checked like Tab's. A name stays where it is until
// its entry is changed or removed. FindName uses an index of the names,
// built at its first use and kept up to date from then on: an entry joining
// or leaving a name costs O(1) however many entries share it, and a look up
// costs O(1) too, apart from the first look up of a name after its lowest
// entry left it, which walks that name's entries once. In a file the table
// is its count followed by each name as a length in UTF-16 units (-1 for a
// null entry) and the UTF-16 text.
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
#include <memory>
#include <string_view>
#include <unordered_map>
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
    // Replaces the table with the one in the current chunk. A count or a
    // length that the chunk cannot hold fails before anything is allocated
    // for it, and a failed load leaves the table as it was.
    IOResult Load(ILoad* iload);

private:
    struct Pool;
    // A copy of name for one entry, from the pool (null for null).
    wchar_t* Copy(const wchar_t* name);
    // Gives an entry's text back where it came from.
    void Release(wchar_t* name);
    void FreeAll();
    // The entries sharing one name, linked through links_ in no particular
    // order. The bucket's key views the name of its head entry.
    struct Bucket {
        int head;
        int first;  // the lowest entry, or -1 when it left and is not known yet
    };
    struct Link {
        int prev = -1;
        int next = -1;
    };
    using Index = std::unordered_map<std::wstring_view, Bucket>;

    // Index upkeep; a change that moves entries drops the index instead.
    // Leave hands back the bucket's storage when entry i was its last, so
    // that a rename can reuse it for the name it joins.
    void BuildIndex() const;
    void Join(int i, Index::node_type spare = {}) const;
    Index::node_type Leave(int i) const;
    void DropIndex() const;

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
    // Name (a view of the table's own copy) -> its entries; built by FindName.
    mutable Index index_;
    mutable std::vector<Link> links_;  // one per entry while indexed
    mutable bool indexed_ = false;
};
