#include "host/foundation/BitArray.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cstdint>
#include <cstring>

BitArrayCallback::~BitArrayCallback() = default;

namespace {
constexpr int kWordBits = 64;
// The index of the lowest set bit of a word that has one.
int LowestBit(std::uint64_t bits) {
#if defined(__GNUC__) || defined(__clang__)
    return __builtin_ctzll(bits);
#else
    int b = 0;
    for (; !(bits & 1); bits >>= 1) ++b;
    return b;
#endif
}
std::size_t WordsFor(int bits) { return bits <= 0 ? 0 : (static_cast<std::size_t>(bits) + kWordBits - 1) / kWordBits; }
std::uint64_t BitMask(int i) { return std::uint64_t(1) << (i % kWordBits); }
}  // namespace

namespace {
std::atomic<std::uint64_t> lastStamp{0};
}  // namespace

void BitArray::Restamp() {
    // A plain increment, not a locked one: bits are changed on the host's
    // one thread, and a locked add would cost every flag set.
    const std::uint64_t stamp = lastStamp.load(std::memory_order_relaxed) + 1;
    lastStamp.store(stamp, std::memory_order_relaxed);
    stamp_ = stamp;
}

void BitArray::SetSize(int n, bool save) {
    Restamp();
    if (n < 0) n = 0;
    const std::size_t words = WordsFor(n);
    if (!save) words_.assign(words_.size(), 0);
    if (words > words_.capacity()) words_.reserve(std::max(words, words_.capacity() * 2));
    words_.resize(words, 0);
    size_ = n;
    MaskTail();
}

void BitArray::MaskTail() {
    // Bits at or beyond the size are kept clear, so counting and comparing can
    // work on whole words.
    const int tail = size_ % kWordBits;
    // For size 70 the tail is 6 and the mask keeps bits 0 to 5. A tail of 0 means a full last
    // word, which the mask, then 0, would wipe.
    if (tail && !words_.empty()) words_.back() &= (std::uint64_t(1) << tail) - 1;
}

void BitArray::Set(int i) {
    if (i < 0 || i >= size_) return;
    Restamp();
    words_[static_cast<std::size_t>(i / kWordBits)] |= BitMask(i);
}

void BitArray::Clear(int i) {
    if (i < 0 || i >= size_) return;
    Restamp();
    words_[static_cast<std::size_t>(i / kWordBits)] &= ~BitMask(i);
}

void BitArray::SetAll() {
    Restamp();
    std::fill(words_.begin(), words_.end(), ~std::uint64_t(0));
    MaskTail();
}

void BitArray::ClearAll() {
    Restamp();
    std::fill(words_.begin(), words_.end(), 0);
}

int BitArray::NumberSet() const {
    int n = 0;
    for (std::uint64_t w : words_) n += static_cast<int>(std::bitset<64>(w).count());
    return n;
}

void BitArray::EnumSet(BitArrayCallback& cb) const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
        // The loop works on a copy, so a callback that changes bits of this word does not alter
        // the pass over it.
        std::uint64_t bits = words_[w];
        while (bits) {
            const int b = LowestBit(bits);
            cb.proc(static_cast<int>(w) * kWordBits + b);
            // Drops the lowest set bit: binary 1100 and 1011 leave 1000, so bit 3 follows bit 2
            // and indexes come in rising order.
            bits &= bits - 1;
        }
    }
}

int BitArray::NextSet(int from) const {
    if (from < 0) from = 0;
    if (from >= size_) return -1;
    std::size_t w = static_cast<std::size_t>(from / kWordBits);
    std::uint64_t bits = words_[w] & (~std::uint64_t(0) << (from % kWordBits));
    while (!bits) {
        if (++w == words_.size()) return -1;
        bits = words_[w];
    }
    return static_cast<int>(w) * kWordBits + LowestBit(bits);
}

bool BitArray::operator==(const BitArray& o) const { return size_ == o.size_ && words_ == o.words_; }

namespace {
// In a file the bits are 32-bit words, lowest first: on a little-endian
// machine exactly the bytes of the 64-bit words in memory.
#if defined(__BYTE_ORDER__)
constexpr bool kLittle = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
#else
constexpr bool kLittle = true;  // compilers without the macro build for little-endian machines
#endif
}  // namespace

IOResult BitArray::Save(ISave* isave) const {
    // The size and the words, written in place in one piece.
    const std::size_t halves = (static_cast<std::size_t>(size_) + 31) / 32;
    unsigned char* out = isave->Append(static_cast<unsigned long>(4 + 4 * halves));
    if (!out) return IO_ERROR;
    const std::int32_t size = size_;
    std::memcpy(out, &size, sizeof size);
    if (kLittle) {
        if (halves) std::memcpy(out + 4, words_.data(), 4 * halves);
    } else {
        for (std::size_t h = 0; h < halves; ++h) {
            // Even halves are the low 32 bits of a word and odd ones the high 32 bits.
            const auto half = static_cast<std::uint32_t>(words_[h / 2] >> (h % 2 ? 32 : 0));
            for (int b = 0; b < 4; ++b) out[4 + 4 * h + b] = static_cast<unsigned char>(half >> (8 * b));
        }
    }
    return IO_OK;
}

IOResult BitArray::Load(ILoad* iload) {
    unsigned long read = 0;
    std::int32_t size = 0;
    IOResult res = iload->Read(&size, sizeof size, &read);
    if (res != IO_OK) return res;
    const std::size_t words32 = size < 0 ? 0 : (static_cast<std::size_t>(size) + 31) / 32;
    if (size < 0 || words32 > iload->RemainingInChunk() / 4) {
        WStr message;
        message.printf(L"a bit array of %d bits does not fit the %llu bytes of its chunk", static_cast<int>(size),
                       static_cast<unsigned long long>(iload->RemainingInChunk()));
        return iload->Fail(message);
    }
    res = iload->Claim(WordsFor(size) * 8, L"a bit array");
    if (res != IO_OK) return res;
    std::vector<std::uint64_t> words(WordsFor(size), 0);
    const unsigned char* in = iload->Unread();
    if (kLittle) {
        if (words32) std::memcpy(words.data(), in, 4 * words32);
    } else {
        for (std::size_t h = 0; h < words32; ++h) {
            std::uint64_t half = 0;
            for (int b = 0; b < 4; ++b) half |= std::uint64_t(in[4 * h + static_cast<std::size_t>(b)]) << (8 * b);
            words[h / 2] |= half << (h % 2 ? 32 : 0);
        }
    }
    res = iload->Skip(4 * words32);
    if (res != IO_OK) return res;
    Restamp();
    words_.swap(words);
    size_ = size;
    MaskTail();  // bits past the size in the last word mean nothing
    return IO_OK;
}
