#include "host/foundation/NameTab.h"

#include "host/foundation/CodeHints.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/foundation/PrefetchLine.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

using tavlo::PrefetchLine;

namespace {
// Every text is preceded by its head, kHead wchar_t wide: the characters
// before the terminating null, the UTF-16 units they take in a file, whether
// it is plain (no character past U+FFFF: one unit each, copied as it is) and
// where its storage came from.
struct Lengths {
    std::uint32_t chars;
    std::uint32_t units;
    std::uint32_t plain;
    std::uint32_t slot;  // kInBlock, kOwn or the pool's size class
};
constexpr std::uint32_t kInBlock = 0xFFFFFFFF;
constexpr std::uint32_t kOwn = 0xFFFFFFFE;
constexpr std::size_t kHead = (sizeof(Lengths) + sizeof(wchar_t) - 1) / sizeof(wchar_t);
// Loading converts a text kStep characters at a time, writing up to
// kStep - 1 past its end, and saving a text of a block reads as far past
// it; so that neither leaves the block, nor reads what was never written,
// a block ends in kPad cleared wchar_t. The texts set one by one (pool
// pieces, own allocations) need no room after them: saving reads and
// writes only their own characters.
constexpr std::size_t kStep = 16;
constexpr std::size_t kPad = kStep;

Lengths LengthsOf(const wchar_t* text) {
    Lengths l;
    std::memcpy(&l, text - kHead, sizeof l);
    return l;
}

// A code point past the basic plane takes two UTF-16 units.
bool Astral(std::uint32_t c) { return sizeof(wchar_t) > 2 && c >= 0x10000 && c <= 0x10FFFF; }

Lengths Measure(const wchar_t* text, std::size_t chars) {
    Lengths l{static_cast<std::uint32_t>(chars), static_cast<std::uint32_t>(chars), 1, kInBlock};
    if (sizeof(wchar_t) > 2) {
        std::uint32_t wide = 0;
        for (std::size_t i = 0; i < chars; ++i) wide |= static_cast<std::uint32_t>(text[i]);
        if (wide > 0xFFFF) {
            l.plain = 0;
            for (std::size_t i = 0; i < chars; ++i) l.units += Astral(static_cast<std::uint32_t>(text[i])) ? 1 : 0;
        }
    }
    return l;
}

// Writes name (chars long) with its head at at; answers the text.
wchar_t* Place(wchar_t* at, const wchar_t* name, std::size_t chars, std::uint32_t slot = kInBlock) {
    wchar_t* text = at + kHead;
    std::wmemcpy(text, name, chars);
    text[chars] = L'\0';
    Lengths l = Measure(text, chars);
    l.slot = slot;
    std::memcpy(at, &l, sizeof l);
    return text;
}

// The pool's pieces come in steps of 2 wchar_t from 8 to 64 (a name of a
// few dozen characters wastes at most 4 bytes, so that a table renamed name
// by name touches little new memory), then in powers of two up to a chunk;
// a longer name gets an allocation of its own.
constexpr std::size_t kChunk = 16384;
constexpr std::uint32_t kSteps = 29;            // 8, 10, .. 64 wchar_t
constexpr std::uint32_t kClasses = kSteps + 8;  // then 128 .. 2^14 wchar_t

std::size_t PieceSize(std::uint32_t sizeClass) {
    return sizeClass < kSteps ? 8 + 2 * std::size_t(sizeClass) : std::size_t(128) << (sizeClass - kSteps);
}

// The smallest class holding need wchar_t; kClasses when none does.
std::uint32_t ClassFor(std::size_t need) {
    if (need <= 64) return need <= 8 ? 0 : static_cast<std::uint32_t>((need - 8 + 1) / 2);
    std::uint32_t c = kSteps;
    while (c < kClasses && PieceSize(c) < need) ++c;
    return c;
}
}  // namespace

// Storage for names set one by one: pieces cut from large chunks, in the
// order they are asked for (so that a table filled name by name lies
// together in memory), and reused by size once an entry lets go of its
// name. Nothing moves until the whole table is replaced or freed.
struct NameTab::Pool {
    std::vector<std::unique_ptr<wchar_t[]>> chunks;
    std::size_t used = kChunk;  // of the last chunk
    // The pieces let go of, by class, each holding the next one's address
    // where its text was: a free piece costs no memory of its own.
    wchar_t* spare[kClasses] = {};
};

NameTab::NameTab() = default;

NameTab::NameTab(const NameTab& o) { *this = o; }

wchar_t* NameTab::Copy(const wchar_t* name) {
    if (!name) return nullptr;
    const std::size_t n = std::wcslen(name);
    const std::size_t need = kHead + n + 1;
    const std::uint32_t slot = ClassFor(need);
    if (slot == kClasses) return Place(new wchar_t[need], name, n, kOwn);
    if (!pool_) pool_ = std::make_unique<Pool>();
    wchar_t*& spare = pool_->spare[slot];
    wchar_t* at;
    if (spare) {
        at = spare;
        std::memcpy(&spare, at, sizeof spare);
    } else {
        const std::size_t size = PieceSize(slot);
        if (pool_->used + size > kChunk) {
            // Owned before the list grows: should it fail, the chunk goes.
            std::unique_ptr<wchar_t[]> chunk(new wchar_t[kChunk]);
            pool_->chunks.push_back(std::move(chunk));
            pool_->used = 0;
        }
        at = pool_->chunks.back().get() + pool_->used;
        pool_->used += size;
    }
    return Place(at, name, n, slot);
}

void NameTab::Release(wchar_t* name) {
    if (!name) return;
    const Lengths l = LengthsOf(name);
    units_ -= l.units;
    if (l.slot == kInBlock) return;
    if (l.slot == kOwn) {
        delete[](name - kHead);
        return;
    }
    wchar_t* piece = name - kHead;
    std::memcpy(static_cast<void*>(piece), &pool_->spare[l.slot], sizeof(wchar_t*));
    pool_->spare[l.slot] = piece;
}

void NameTab::FreeAll() {
    DropIndex();
    // The texts in the block go with it, unread; the others one by one.
    const auto start = reinterpret_cast<std::uintptr_t>(block_.get());
    for (wchar_t* n : names_)
        if (reinterpret_cast<std::uintptr_t>(n) - start >= blockSize_ * sizeof(wchar_t)) Release(n);
    names_.ZeroCount();
    block_.reset();
    blockSize_ = 0;
    pool_.reset();
    units_ = 0;
}

namespace {
std::uint32_t HashOf(std::wstring_view name) {
    return static_cast<std::uint32_t>(std::hash<std::wstring_view>()(name));
}

// The text of an entry as a view; its length is in its head.
std::wstring_view ViewOf(const wchar_t* text) { return std::wstring_view(text, LengthsOf(text).chars); }
}  // namespace

std::size_t NameTab::FindBucket(std::wstring_view name, std::uint32_t hash) const {
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Bucket& b = buckets_[at];
        if (b.head < 0) return at;
        if (b.hash == hash && ViewOf(names_[b.head]) == name) return at;
    }
}

void NameTab::GrowIndex(std::size_t atLeast) const {
    std::size_t size = 16;
    while (size < 2 * atLeast) size *= 2;
    if (size <= buckets_.size()) return;
    std::vector<Bucket> grown(size, Bucket{0, -1});
    const std::size_t mask = size - 1;
    for (const Bucket& b : buckets_) {
        if (b.head < 0) continue;
        std::size_t at = b.hash & mask;
        while (grown[at].head >= 0) at = (at + 1) & mask;
        grown[at] = b;
    }
    buckets_.swap(grown);
}

void NameTab::EraseBucket(std::size_t at) const {
    // Backward shift: the buckets after the freed place that may move into
    // it do, so that no look up stops early at it.
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t j = (at + 1) & mask; buckets_[j].head >= 0; j = (j + 1) & mask) {
        const std::size_t home = buckets_[j].hash & mask;
        const bool stays = at <= j ? (at < home && home <= j) : (at < home || home <= j);
        if (stays) continue;
        buckets_[at] = buckets_[j];
        at = j;
    }
    buckets_[at] = Bucket{0, -1};
    --bucketsUsed_;
}

namespace {
// The first of a pending entry's link (never a real entry's index).
constexpr int kPending = -2;
}  // namespace

void NameTab::BuildIndex() const {
    try {
        links_.assign(static_cast<std::size_t>(Count()), Link());
        buckets_.clear();
        bucketsUsed_ = 0;
        GrowIndex(static_cast<std::size_t>(Count()));
        for (int i = 0; i < Count(); ++i) Join(i);
    } catch (...) {
        DropIndex();
        throw;
    }
    indexed_ = true;
}

void NameTab::Join(int i) const {
    if (const wchar_t* name = names_[i]) Join(i, HashOf(ViewOf(name)));
}

void NameTab::Join(int i, std::uint32_t hash) const {
    links_[static_cast<std::size_t>(i)] = Link{-1, -1, i};
    Enter(i, hash);
}

std::size_t NameTab::EnterAt(int i, std::uint32_t hash) const {
    // The entry's own text is read only when a bucket's hash matches, so
    // that placing entries in the order of their places reads nothing else
    // at random.
    const std::size_t mask = buckets_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Bucket& b = buckets_[at];
        if (b.head < 0) return at;
        if (b.hash == hash && ViewOf(names_[b.head]) == ViewOf(names_[i])) return at;
    }
}

void NameTab::Enter(int i, std::uint32_t hash) const {
    std::size_t at = EnterAt(i, hash);
    if (buckets_[at].head < 0) {
        if (2 * (bucketsUsed_ + 1) > buckets_.size()) {
            GrowIndex(bucketsUsed_ + 1);
            at = EnterAt(i, hash);
        }
        buckets_[at] = Bucket{hash, i};
        ++bucketsUsed_;
        return;  // the head of a name of its own, as its link says
    }
    // In after the head.
    Link& head = links_[static_cast<std::size_t>(buckets_[at].head)];
    Link& link = links_[static_cast<std::size_t>(i)];
    link.first = -1;
    link.prev = buckets_[at].head;
    link.next = head.next;
    if (link.next >= 0) links_[static_cast<std::size_t>(link.next)].prev = i;
    head.next = i;
    if (head.first >= 0 && i < head.first) head.first = i;
}

void NameTab::Defer(int i) const {
    // A long run of renames without a look up must not list more than the
    // table holds: past twice the entries, they join now.
    if (pending_.size() >= 2 * links_.size() + 16) JoinPending();
    pending_.push_back(i);
    links_[static_cast<std::size_t>(i)] = Link{-1, -1, kPending};
}

void NameTab::JoinPending() const {
    // Entries that left since, or were named again and joined at an earlier
    // listing, are no longer pending.
    const auto stillPending = [this](int i) {
        return static_cast<std::size_t>(i) < links_.size() && links_[static_cast<std::size_t>(i)].first == kPending;
    };
    // A few entries are not worth sorting.
    constexpr std::size_t kOneByOne = 256;
    if (pending_.size() < kOneByOne) {
        for (const int i : pending_)
            if (stillPending(i)) Join(i);
        pending_.clear();
        return;
    }
    // Many entries join in the order of their places in the index, so that
    // an index larger than the caches is written from one end to the other
    // rather than missed once an entry. Their links are set first, in the
    // order they were named (for a run of renames, the order of the
    // entries). A failure (for want of memory) leaves the index to be
    // dropped by the caller.
    struct Joining {
        std::uint32_t hash;
        int i;
    };
    std::vector<Joining> joining;
    joining.reserve(pending_.size());
    for (const int i : pending_) {
        if (!stillPending(i)) continue;
        links_[static_cast<std::size_t>(i)] = Link{-1, -1, i};
        joining.push_back(Joining{HashOf(ViewOf(names_[i])), i});
    }
    pending_.clear();
    GrowIndex(bucketsUsed_ + joining.size());  // no place moves while they join
    // Sorted by the run of 64 places each one's home place falls in.
    constexpr unsigned kRun = 6;
    const std::size_t mask = buckets_.size() - 1;
    std::vector<std::uint32_t> starts((buckets_.size() >> kRun) + 2, 0);
    for (const Joining& j : joining) ++starts[((j.hash & mask) >> kRun) + 1];
    for (std::size_t r = 1; r < starts.size(); ++r) starts[r] += starts[r - 1];
    std::vector<Joining> sorted(joining.size());
    for (const Joining& j : joining) sorted[starts[(j.hash & mask) >> kRun]++] = j;
    for (const Joining& j : sorted) Enter(j.i, j.hash);
}

void NameTab::Leave(int i) const {
    Link& link = links_[static_cast<std::size_t>(i)];
    if (link.first == kPending) {
        link = Link();
        return;
    }
    if (const wchar_t* name = names_[i]) Leave(i, HashOf(ViewOf(name)));
}

void NameTab::Leave(int i, std::uint32_t hash) const {
    if (buckets_.empty()) return;
    const std::size_t at = FindBucket(ViewOf(names_[i]), hash);
    if (buckets_[at].head < 0) return;
    Link link = links_[static_cast<std::size_t>(i)];
    links_[static_cast<std::size_t>(i)] = Link();
    Bucket& bucket = buckets_[at];
    if (bucket.head == i && link.next < 0) {
        EraseBucket(at);
        return;
    }
    if (link.prev >= 0) links_[static_cast<std::size_t>(link.prev)].next = link.next;
    if (link.next >= 0) links_[static_cast<std::size_t>(link.next)].prev = link.prev;
    if (bucket.head == i) {
        // The bucket is found by its head's text, which is about to go: the
        // next entry, of an equal text, heads it from now on, and keeps
        // what the head knew of the lowest entry.
        bucket.head = link.next;
        links_[static_cast<std::size_t>(link.next)].first = link.first == i ? -1 : link.first;
        return;
    }
    int& first = links_[static_cast<std::size_t>(bucket.head)].first;
    if (first == i) first = -1;  // found again at the next look up
}

void NameTab::DropIndex() const {
    buckets_.clear();
    bucketsUsed_ = 0;
    links_.clear();
    pending_.clear();
    indexed_ = false;
}

NameTab& NameTab::operator=(const NameTab& o) {
    if (this == &o) return *this;
    // All the texts in one block.
    std::size_t size = 0;
    for (const wchar_t* n : o.names_)
        if (n) size += kHead + LengthsOf(n).chars + 1;
    Tab<wchar_t*> copies;
    copies.SetCount(o.Count());
    std::unique_ptr<wchar_t[]> block(size ? new wchar_t[size + kPad] : nullptr);
    wchar_t* at = block.get();
    for (int i = 0; i < o.Count(); ++i) {
        const wchar_t* n = o.names_.begin()[i];
        if (!n) continue;
        const std::size_t chars = LengthsOf(n).chars;
        copies.begin()[i] = Place(at, n, chars);
        at += kHead + chars + 1;
    }
    if (size) std::wmemset(at, L'\0', kPad);
    FreeAll();
    names_ = copies;
    block_ = std::move(block);
    blockSize_ = size ? size + kPad : 0;
    units_ = o.units_;
    return *this;
}

NameTab::~NameTab() { FreeAll(); }

int NameTab::AddName(const wchar_t* name) {
    wchar_t* copy = Copy(name);
    if (copy) units_ += LengthsOf(copy).units;
    int i;
    try {
        i = names_.Append(1, &copy);
    } catch (...) {
        Release(copy);
        throw;
    }
    if (indexed_) {
        try {
            links_.emplace_back();
            if (copy && Deferring())
                Defer(i);
            else if (copy)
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
    // Both places in the index are asked for before the copy is made, so
    // that reading them overlaps with the copying and with each other. An
    // index too large for the caches is joined later, all at once.
    const bool pending = indexed_ && links_[static_cast<std::size_t>(i)].first == kPending;
    const bool leaves = indexed_ && names_[i] && !pending;
    const bool joinsNow = indexed_ && name && !Deferring();
    const std::uint32_t oldHash = leaves ? HashOf(ViewOf(names_[i])) : 0;
    const std::uint32_t hash = joinsNow ? HashOf(std::wstring_view(name)) : 0;
    if (leaves) PrefetchLine(&buckets_[oldHash & (buckets_.size() - 1)]);
    if (joinsNow) PrefetchLine(&buckets_[hash & (buckets_.size() - 1)]);
    wchar_t* copy = Copy(name);
    try {
        if (leaves) Leave(i, oldHash);
        if (pending) links_[static_cast<std::size_t>(i)] = Link();
        Release(names_[i]);
        names_[i] = copy;
        if (copy) units_ += LengthsOf(copy).units;
        if (joinsNow)
            Join(i, hash);
        else if (indexed_ && copy)
            Defer(i);
    } catch (...) {
        // Only joining or listing the entry can fail (for want of memory):
        // the entry is set and the index is dropped, to be rebuilt at the
        // next look up.
        if (names_[i] != copy) Release(copy);
        DropIndex();
        throw;
    }
    return true;
}

int NameTab::FindName(const wchar_t* name) const {
    if (!name) return -1;
    if (!indexed_) {
        BuildIndex();
    } else if (!pending_.empty()) {
        try {
            JoinPending();
        } catch (...) {
            DropIndex();  // rebuilt at the next look up
            throw;
        }
    }
    const std::wstring_view key(name);
    const std::size_t at = FindBucket(key, HashOf(key));
    const int head = buckets_[at].head;
    if (head < 0) return -1;
    int& first = links_[static_cast<std::size_t>(head)].first;
    if (first < 0) {
        int lowest = head;
        for (int e = links_[static_cast<std::size_t>(head)].next; e >= 0; e = links_[static_cast<std::size_t>(e)].next)
            lowest = std::min(lowest, e);
        first = lowest;
    }
    return first;
}

void NameTab::SetSize(int n) {
    if (n < 0) n = 0;
    for (int i = n; i < Count(); ++i) {
        if (indexed_) Leave(i);
        Release(names_[i]);
    }
    if (indexed_) links_.resize(static_cast<std::size_t>(n));  // new entries are null: in no name
    names_.SetCount(n);
}

int NameTab::Delete(int start, int num) {
    if (start < 0 || start >= Count() || num <= 0) return Count();
    DropIndex();  // the entries after the deleted ones move
    const int end = num >= Count() - start ? Count() : start + num;
    for (int i = start; i < end; ++i) Release(names_[i]);
    return names_.Delete(start, end - start);
}

namespace {
constexpr std::int32_t kNullName = -1;

void PutInt(unsigned char* out, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    out[0] = static_cast<unsigned char>(u);
    out[1] = static_cast<unsigned char>(u >> 8);
    out[2] = static_cast<unsigned char>(u >> 16);
    out[3] = static_cast<unsigned char>(u >> 24);
}

std::int32_t GetInt(const unsigned char* in) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(in[0]) | static_cast<std::uint32_t>(in[1]) << 8 |
                                     static_cast<std::uint32_t>(in[2]) << 16 | static_cast<std::uint32_t>(in[3]) << 24);
}

std::uint32_t GetUnit(const unsigned char* in) {
    std::uint16_t u;
    std::memcpy(&u, in, 2);
    return u;
}

// The steps below work on eight units at a time, in the vector types of
// the compilers that have them (plain SSE2 on x86-64), where a wchar_t is
// four little-endian bytes; elsewhere one unit at a time.
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && __SIZEOF_WCHAR_T__ == 4
#define NAME_STEPS_IN_VECTORS 1
typedef std::uint16_t Units8 __attribute__((vector_size(16)));
#endif

#if defined(NAME_STEPS_IN_VECTORS)
// The low halves of the eight characters at text, as UTF-16 at out.
void Narrow8(unsigned char* out, const wchar_t* text) {
    Units8 a, b;
    std::memcpy(&a, text, sizeof a);
    std::memcpy(&b, text + 4, sizeof b);
    const Units8 u = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
    std::memcpy(out, &u, sizeof u);
}
#endif

// Writes a plain text of a block (one unit a character) as UTF-16 in steps
// of kStep characters: reads up to kStep - 1 past its end (see kPad) and
// writes as many units past it, which the caller's next write must cover.
// Stream data is little-endian, as the machine is.
void PutPlainOfBlock(unsigned char* out, const wchar_t* text, std::size_t chars) {
    for (std::size_t k = 0; k < chars; k += kStep, text += kStep, out += 2 * kStep) {
#if defined(NAME_STEPS_IN_VECTORS)
        for (std::size_t h = 0; h < kStep; h += 8) Narrow8(out + 2 * h, text + h);
#else
        std::uint16_t u[kStep];
        for (std::size_t j = 0; j < kStep; ++j) u[j] = static_cast<std::uint16_t>(text[j]);
        std::memcpy(out, u, sizeof u);
#endif
    }
}

// Writes any plain text as UTF-16, reading and writing nothing past it:
// eight characters a step, the last step moved back to end with the text
// (it writes some units twice, the same both times).
void PutPlain(unsigned char* out, const wchar_t* text, std::size_t chars) {
#if defined(NAME_STEPS_IN_VECTORS)
    if (chars >= 8) {
        // The first eight, any whole eights after them, and the last eight.
        Narrow8(out, text);
        for (std::size_t k = 8; k + 8 < chars; k += 8) Narrow8(out + 2 * k, text + k);
        Narrow8(out + 2 * (chars - 8), text + chars - 8);
        return;
    }
#endif
    for (std::size_t j = 0; j < chars; ++j) {
        const auto u = static_cast<std::uint16_t>(text[j]);
        std::memcpy(out + 2 * j, &u, 2);
    }
}

// Writes text as UTF-16; a value past the last code point becomes U+FFFD.
void PutUtf16(unsigned char* out, const wchar_t* text, Lengths l) {
    for (std::uint32_t i = 0; i < l.chars; ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        std::uint16_t u[2] = {static_cast<std::uint16_t>(c > 0x10FFFF ? 0xFFFD : c), 0};
        int n = 1;
        if (Astral(c)) {
            u[0] = static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10));
            u[1] = static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            n = 2;
        }
        std::memcpy(out, u, 2 * static_cast<std::size_t>(n));
        out += 2 * n;
    }
}

// One step of reading plain units: kStep units from in into text, of
// which the first live (at most kStep) belong to the text and the others
// are read and written past it; answers whether those live ones are plain:
// no null and no surrogate, so that text holds them one to one.
bool PlainStep(const unsigned char* in, std::size_t live, wchar_t* text) {
    // kLive + kStep - live: live lanes of ones, then zeros.
    alignas(16) static constexpr std::uint16_t kLive[2 * kStep] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                                   0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                                   0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const std::uint16_t* mask = kLive + (kStep - live);
#if defined(NAME_STEPS_IN_VECTORS)
    {
        Units8 odd = {};
        for (std::size_t h = 0; h < kStep; h += 8) {
            Units8 u, live8;
            std::memcpy(&u, in + 2 * h, sizeof u);
            std::memcpy(&live8, mask + h, sizeof live8);
            // Each unit and a zero unit above it: eight wchar_t.
            const Units8 zero = {};
            const Units8 low = __builtin_shufflevector(u, zero, 0, 8, 1, 9, 2, 10, 3, 11);
            const Units8 high = __builtin_shufflevector(u, zero, 4, 12, 5, 13, 6, 14, 7, 15);
            std::memcpy(text + h, &low, sizeof low);
            std::memcpy(text + h + 4, &high, sizeof high);
            odd |= reinterpret_cast<Units8>((u == 0) | ((u & 0xF800) == 0xD800)) & live8;
        }
        std::uint64_t any[2];
        std::memcpy(any, &odd, sizeof any);
        return (any[0] | any[1]) == 0;
    }
#else
    {
        unsigned odd = 0;
        for (std::size_t j = 0; j < kStep; ++j) {
            const std::uint32_t u = GetUnit(in + 2 * j);
            text[j] = static_cast<wchar_t>(u);
            odd |= static_cast<unsigned>(u == 0 || (u & 0xF800) == 0xD800) & mask[j];
        }
        return odd == 0;
    }
#endif
}

// Reads units plain units into text in steps of kStep, reading and writing
// up to kStep - 1 units past them (the caller makes sure both sides have
// the room); answers whether all of them were plain.
bool GetPlain(const unsigned char* in, std::size_t units, wchar_t* text) {
    bool plain = true;
    for (std::size_t k = 0; k < units; k += kStep, in += 2 * kStep, text += kStep)
        plain &= PlainStep(in, units - k < kStep ? units - k : kStep, text);
    return plain;
}

// Reads units UTF-16 units into text, up to the first null, and terminates
// it; answers its lengths. A surrogate without its partner becomes U+FFFD,
// whatever the width of wchar_t, so that a file gives the same names on
// every platform; a text from a file is never rejected for its characters
// alone.
Lengths GetUtf16(const unsigned char* in, std::size_t units, wchar_t* text) {
    // Plain when no unit is a null or a surrogate.
    unsigned odd = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = GetUnit(in + 2 * i);
        odd |= static_cast<unsigned>(u == 0) | static_cast<unsigned>(u - 0xD800 < 0x800);
    }
    const bool plain = odd == 0;
    if (plain) {
        for (std::size_t i = 0; i < units; ++i) text[i] = static_cast<wchar_t>(GetUnit(in + 2 * i));
        text[units] = L'\0';
        return Lengths{static_cast<std::uint32_t>(units), static_cast<std::uint32_t>(units), 1, kInBlock};
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < units; ++i) {
        const std::uint32_t u = GetUnit(in + 2 * i);
        if (u == 0) break;
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units && GetUnit(in + 2 * i + 2) >= 0xDC00 &&
            GetUnit(in + 2 * i + 2) < 0xE000) {
            // A pair: as it is where wchar_t holds UTF-16, one character otherwise.
            const std::uint32_t low = GetUnit(in + 2 * i + 2);
            if (sizeof(wchar_t) == 2) {
                text[n++] = static_cast<wchar_t>(u);
                text[n++] = static_cast<wchar_t>(low);
            } else {
                text[n++] = static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00u));
            }
            ++i;
        } else {
            text[n++] = static_cast<wchar_t>(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
        }
    }
    text[n] = L'\0';
    return Measure(text, n);
}

WStr Message(const wchar_t* format, long long a, long long b) {
    WStr s;
    s.printf(format, a, b);
    return s;
}
}  // namespace

TAVLO_LINE_ALIGNED IOResult NameTab::Save(ISave* isave) const {
    // Measured from the lengths each name carries, then written in place in
    // the stream, in one piece; a plain text of a block is written kStep
    // units at a time, up to 2 * kStep - 2 bytes past its end, which the
    // next entry or the stream's slack takes.
    const std::size_t size = 4 + 4 * static_cast<std::size_t>(Count()) + 2 * units_;
    if (size > 0xFFFFFFFFu) return isave->Fail(WStr(L"a name table is larger than a chunk can hold"));
    unsigned char* out = isave->Append(static_cast<unsigned long>(size), 2 * kStep);
    if (!out) return IO_ERROR;
    const int count = Count();
    PutInt(out, count);
    out += 4;
    const wchar_t* const* entry = names_.begin();
    // Names set one by one lie apart: they are asked for ahead. Those of a
    // block come in order anyway.
    const bool apart = pool_ != nullptr;
    for (int i = 0; i < count; ++i) {
        if (apart && i + 8 < count && entry[i + 8]) PrefetchLine(entry[i + 8] - kHead);
        const wchar_t* n = entry[i];
        if (!n) {
            PutInt(out, kNullName);
            out += 4;
            continue;
        }
        const Lengths l = LengthsOf(n);
        std::memcpy(out, &l.units, 4);  // little-endian, as the stream
        if (l.plain && l.slot == kInBlock)
            PutPlainOfBlock(out + 4, n, l.chars);
        else if (l.plain)
            PutPlain(out + 4, n, l.chars);
        else
            PutUtf16(out + 4, n, l);
        out += 4 + 2 * static_cast<std::size_t>(l.units);
    }
    return IO_OK;
}

IOResult NameTab::Load(ILoad* iload) {
    // One pass over the chunk's bytes, read in place, that checks every
    // length as it fills the block. The block is sized from the chunk alone:
    // a name of n units takes 4 + 2n bytes of the chunk and at most
    // kHead + n + 1 wchar_t of the block, a null entry 4 bytes and none.
    const unsigned char* in = iload->Unread();
    const std::size_t left = iload->RemainingInChunk();
    if (left < 4) {
        std::int32_t count = 0;
        unsigned long read = 0;
        return iload->Read(&count, sizeof count, &read);  // fails with the stream's reason
    }
    const std::int32_t count = GetInt(in);
    // Every entry takes at least its 4-byte length.
    if (count < 0 || static_cast<std::size_t>(count) > (left - 4) / 4)
        return iload->Fail(Message(L"a name table of %lld names does not fit the %lld bytes of its chunk", count,
                                   static_cast<long long>(left - 4)));
    const std::size_t entries = static_cast<std::size_t>(count);
    const std::size_t bound = count ? (kHead + 1) * entries + (left - 4 - 4 * entries) / 2 + kPad : 0;
    IOResult res = iload->Claim(entries * sizeof(wchar_t*) + bound * sizeof(wchar_t), L"a name table");
    if (res != IO_OK) return res;
    Tab<wchar_t*> loaded;
    loaded.SetCount(count);  // null entries stay as they are
    std::unique_ptr<wchar_t[]> block(bound ? new wchar_t[bound] : nullptr);
    wchar_t* place = block.get();
    std::size_t units = 0;
    const unsigned char* at = in + 4;
    const unsigned char* const end = in + left;
    wchar_t** const first = loaded.begin();
    wchar_t** const last = first + count;
    for (wchar_t** entry = first; entry != last; ++entry) {
        if (end - at < 4)
            return iload->Fail(Message(L"name %lld of a name table of %lld is cut off", entry - first, count));
        const std::int32_t length = GetInt(at);
        at += 4;
        if (length == kNullName) continue;
        const auto n = static_cast<std::size_t>(static_cast<std::uint32_t>(length));
        if (length < 0 || n > static_cast<std::size_t>(end - at) / 2)
            return iload->Fail(Message(L"name %lld of a name table has a length (%lld) that its chunk cannot hold",
                                       entry - first, length));
        wchar_t* text = place + kHead;
        // In steps while the chunk has the bytes to read past the text (the
        // block always has the room to write past it: kPad); the last few
        // texts of a chunk, and those that are not plain, one by one. Most
        // names take one step.
        const std::size_t room = static_cast<std::size_t>(end - at) / 2;
        Lengths l;
        if (n <= kStep ? room >= kStep && PlainStep(at, n, text)
                       : room >= ((n + kStep - 1) & ~(kStep - 1)) && GetPlain(at, n, text)) {
            text[n] = L'\0';
            l = Lengths{static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n), 1, kInBlock};
        } else {
            l = GetUtf16(at, n, text);
        }
        std::memcpy(place, &l, sizeof l);
        units += l.units;
        *entry = text;
        place = text + l.chars + 1;
        at += 2 * n;
    }
    res = iload->Skip(static_cast<std::size_t>(at - in));
    if (res != IO_OK) return res;
    const std::size_t used = static_cast<std::size_t>(place - block.get());
    if (used == 0) {
        block.reset();  // no text at all
    } else if (bound - used - kPad > used / 4 + 4096) {
        // Far fewer texts than the chunk could have held (many null entries,
        // or more data after the table): only what they take is kept.
        std::unique_ptr<wchar_t[]> fit(new wchar_t[used + kPad]);
        std::wmemcpy(fit.get(), block.get(), used);
        for (wchar_t*& e : loaded)
            if (e) e = fit.get() + (e - block.get());
        block = std::move(fit);
    }
    if (block) std::wmemset(block.get() + used, L'\0', kPad);
    FreeAll();
    names_ = std::move(loaded);
    block_ = std::move(block);
    blockSize_ = block_ ? used + kPad : 0;
    units_ = units;
    return IO_OK;
}
