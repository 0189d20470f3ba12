#include "host/foundation/NameTab.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <string>
#include <tuple>
#include <vector>

wchar_t* NameTab::Copy(const wchar_t* name) {
    if (!name) return nullptr;
    const std::size_t n = std::wcslen(name);
    wchar_t* copy = new wchar_t[n + 1];
    std::wmemcpy(copy, name, n + 1);
    return copy;
}

void NameTab::FreeAll() {
    DropIndex();
    for (wchar_t* n : names_) delete[] n;
    names_.ZeroCount();
}

void NameTab::BuildIndex() const {
    try {
        links_.assign(static_cast<std::size_t>(Count()), Link());
        index_.reserve(static_cast<std::size_t>(Count()));
        for (int i = 0; i < Count(); ++i) Join(i);
    } catch (...) {
        DropIndex();
        throw;
    }
    indexed_ = true;
}

void NameTab::Join(int i, Index::node_type spare) const {
    const wchar_t* name = names_[i];
    if (!name) return;
    const std::wstring_view key(name);
    links_[static_cast<std::size_t>(i)] = Link();
    Index::iterator at;
    bool opened = false;
    if (spare) {
        spare.key() = key;
        spare.mapped() = Bucket{i, i};
        auto placed = index_.insert(std::move(spare));
        at = placed.position;
        opened = placed.inserted;
    } else {
        std::tie(at, opened) = index_.try_emplace(key, Bucket{i, i});
    }
    if (opened) return;
    // In after the head, so that the key goes on viewing the head's name.
    Bucket& bucket = at->second;
    Link& link = links_[static_cast<std::size_t>(i)];
    link.prev = bucket.head;
    link.next = links_[static_cast<std::size_t>(bucket.head)].next;
    if (link.next >= 0) links_[static_cast<std::size_t>(link.next)].prev = i;
    links_[static_cast<std::size_t>(bucket.head)].next = i;
    if (bucket.first >= 0 && i < bucket.first) bucket.first = i;
}

NameTab::Index::node_type NameTab::Leave(int i) const {
    const wchar_t* name = names_[i];
    if (!name) return {};
    auto found = index_.find(std::wstring_view(name));
    if (found == index_.end()) return {};
    Link link = links_[static_cast<std::size_t>(i)];
    links_[static_cast<std::size_t>(i)] = Link();
    Bucket& bucket = found->second;
    if (bucket.head == i && link.next < 0) return index_.extract(found);
    if (link.prev >= 0) links_[static_cast<std::size_t>(link.prev)].next = link.next;
    if (link.next >= 0) links_[static_cast<std::size_t>(link.next)].prev = link.prev;
    if (bucket.first == i) bucket.first = -1;  // found again at the next look up
    if (bucket.head != i) return {};
    // The key views the leaving entry's copy, which is about to go: it moves
    // to the new head's (an equal text, so the bucket stays where it is).
    auto node = index_.extract(found);
    node.mapped().head = link.next;
    node.key() = std::wstring_view(names_[link.next]);
    index_.insert(std::move(node));
    return {};
}

void NameTab::DropIndex() const {
    index_.clear();
    links_.clear();
    indexed_ = false;
}

NameTab& NameTab::operator=(const NameTab& o) {
    if (this == &o) return *this;
    Tab<wchar_t*> copies;
    copies.SetCount(o.Count());
    try {
        for (int i = 0; i < o.Count(); ++i) copies[i] = Copy(o.names_[i]);
    } catch (...) {
        for (wchar_t* n : copies) delete[] n;
        throw;
    }
    FreeAll();
    names_ = copies;
    return *this;
}

NameTab::~NameTab() { FreeAll(); }

int NameTab::AddName(const wchar_t* name) {
    wchar_t* copy = Copy(name);
    const int i = names_.Append(1, &copy);
    if (indexed_) {
        try {
            links_.emplace_back();
            Join(i);
        } catch (...) {
            DropIndex();  // rebuilt at the next look up
            throw;
        }
    }
    return i;
}

bool NameTab::SetName(int i, const wchar_t* name) {
    if (i < 0 || i >= Count()) return false;
    wchar_t* copy = Copy(name);
    try {
        Index::node_type spare = indexed_ ? Leave(i) : Index::node_type();
        delete[] names_[i];
        names_[i] = copy;
        if (indexed_) Join(i, std::move(spare));
    } catch (...) {
        // Only joining the index can fail (for want of memory): the entry
        // is set and the index is dropped, to be rebuilt at the next look up.
        if (names_[i] != copy) delete[] copy;
        DropIndex();
        throw;
    }
    return true;
}

int NameTab::FindName(const wchar_t* name) const {
    if (!name) return -1;
    if (!indexed_) BuildIndex();
    auto found = index_.find(std::wstring_view(name));
    if (found == index_.end()) return -1;
    Bucket& bucket = found->second;
    if (bucket.first < 0) {
        int lowest = bucket.head;
        for (int e = links_[static_cast<std::size_t>(bucket.head)].next; e >= 0;
             e = links_[static_cast<std::size_t>(e)].next)
            lowest = std::min(lowest, e);
        bucket.first = lowest;
    }
    return bucket.first;
}

void NameTab::SetSize(int n) {
    if (n < 0) n = 0;
    for (int i = n; i < Count(); ++i) {
        if (indexed_) Leave(i);
        delete[] names_[i];
    }
    if (indexed_) links_.resize(static_cast<std::size_t>(n));  // new entries are null: in no name
    names_.SetCount(n);
}

int NameTab::Delete(int start, int num) {
    if (start < 0 || start >= Count() || num <= 0) return Count();
    DropIndex();  // the entries after the deleted ones move
    const int end = num >= Count() - start ? Count() : start + num;
    for (int i = start; i < end; ++i) delete[] names_[i];
    return names_.Delete(start, end - start);
}

namespace {
constexpr std::int32_t kNullName = -1;

// Appends name as UTF-16 code units to out; answers the number of units.
std::int32_t AppendUtf16(const wchar_t* name, std::vector<unsigned char>& out) {
    std::int32_t count = 0;
    const auto unit = [&](std::uint32_t u) {
        out.push_back(static_cast<unsigned char>(u & 0xFF));
        out.push_back(static_cast<unsigned char>((u >> 8) & 0xFF));
        ++count;
    };
    for (const wchar_t* p = name; *p; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        if (sizeof(wchar_t) > 2 && c >= 0x10000 && c <= 0x10FFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return count;
}

void PutInt(std::vector<unsigned char>& out, std::size_t at, std::int32_t v) {
    for (int b = 0; b < 4; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * b));
}

// A surrogate without its partner becomes U+FFFD; a text from a file is
// never rejected for its characters alone.
std::wstring FromUtf16(const std::vector<std::uint16_t>& units) {
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        if (sizeof(wchar_t) == 2) {
            text.push_back(static_cast<wchar_t>(u));
        } else if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                   units[i + 1] < 0xE000) {
            text.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u)));
            ++i;
        } else {
            text.push_back(static_cast<wchar_t>(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u));
        }
    }
    return text;
}

WStr Message(const wchar_t* format, long long a, long long b) {
    WStr s;
    s.printf(format, a, b);
    return s;
}
}  // namespace

IOResult NameTab::Save(ISave* isave) const {
    // The whole table goes out in one write.
    std::vector<unsigned char> out(4);
    PutInt(out, 0, Count());
    for (int i = 0; i < Count(); ++i) {
        const std::size_t at = out.size();
        out.resize(at + 4);
        PutInt(out, at, names_[i] ? AppendUtf16(names_[i], out) : kNullName);
    }
    unsigned long written = 0;
    return isave->Write(out.data(), static_cast<unsigned long>(out.size()), &written);
}

IOResult NameTab::Load(ILoad* iload) {
    unsigned long read = 0;
    std::int32_t count = 0;
    IOResult res = iload->Read(&count, sizeof count, &read);
    if (res != IO_OK) return res;
    // Every entry takes at least its 4-byte length.
    if (count < 0 || static_cast<std::size_t>(count) > iload->RemainingInChunk() / 4)
        return iload->Fail(Message(L"a name table of %lld names does not fit the %lld bytes of its chunk", count,
                                   static_cast<long long>(iload->RemainingInChunk())));
    NameTab loaded;
    loaded.names_.Resize(count);
    std::vector<std::uint16_t> units;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t length = 0;
        res = iload->Read(&length, sizeof length, &read);
        if (res != IO_OK) return res;
        if (length == kNullName) {
            loaded.AddName(nullptr);
            continue;
        }
        if (length < 0 || static_cast<std::size_t>(length) > iload->RemainingInChunk() / 2)
            return iload->Fail(Message(L"name %lld of a name table has a length (%lld) that its chunk cannot hold",
                                       i, length));
        units.resize(static_cast<std::size_t>(length));
        if (length > 0) {
            res = iload->Read(units.data(), static_cast<unsigned long>(length) * 2, &read);
            if (res != IO_OK) return res;
        }
        loaded.AddName(FromUtf16(units).c_str());
    }
    FreeAll();
    names_ = loaded.names_;
    loaded.names_.ZeroCount();  // the names now belong to this table
    return IO_OK;
}
