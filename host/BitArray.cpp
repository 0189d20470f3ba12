/*
 * Packs bits into 64-bit words, bit i being bit i % 64 of word i / 64. Resizing and filling end in
 * MaskTail, which keeps the unused high bits of the last word zero; NumberSet, EnumSet and
 * operator== read whole words and depend on that.
 */
#include "host/BitArray.h"

#include <algorithm>
#include <bitset>

BitArrayCallback::~BitArrayCallback() = default;

namespace {
constexpr int kWordBits = 64;
// Rounds up: 64 bits need one word, 65 need two, 0 need none.
std::size_t WordsFor(int bits) { return static_cast<std::size_t>((bits + kWordBits - 1) / kWordBits); }
std::uint64_t BitMask(int i) { return std::uint64_t(1) << (i % kWordBits); }
}  // namespace

void BitArray::SetSize(int n, bool save) {
    if (n < 0) n = 0;
    const std::size_t words = WordsFor(n);
    // The old words are cleared here because resize zeroes only the words it adds.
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
    // For size 70 the tail is 6 and the mask 0x3f keeps bits 64 to 69. A tail of 0 means the last
    // word is full.
    if (tail && !words_.empty()) words_.back() &= (std::uint64_t(1) << tail) - 1;
}

bool BitArray::operator[](int i) const {
    if (i < 0 || i >= size_) return false;
    return (words_[static_cast<std::size_t>(i / kWordBits)] & BitMask(i)) != 0;
}

void BitArray::Set(int i) {
    if (i < 0 || i >= size_) return;
    words_[static_cast<std::size_t>(i / kWordBits)] |= BitMask(i);
}

void BitArray::Clear(int i) {
    if (i < 0 || i >= size_) return;
    words_[static_cast<std::size_t>(i / kWordBits)] &= ~BitMask(i);
}

void BitArray::SetAll() {
    std::fill(words_.begin(), words_.end(), ~std::uint64_t(0));
    MaskTail();
}

void BitArray::ClearAll() { std::fill(words_.begin(), words_.end(), 0); }

int BitArray::NumberSet() const {
    int n = 0;
    for (std::uint64_t w : words_) n += static_cast<int>(std::bitset<64>(w).count());
    return n;
}

void BitArray::EnumSet(BitArrayCallback& cb) const {
    for (std::size_t w = 0; w < words_.size(); ++w) {
        std::uint64_t bits = words_[w];
        while (bits) {
            const int b = __builtin_ctzll(bits);
            cb.proc(static_cast<int>(w) * kWordBits + b);
            // Drops the lowest set bit, so the loop runs once per set bit and ends before ctz
            // could see zero, for which it is undefined.
            bits &= bits - 1;
        }
    }
}

bool BitArray::operator==(const BitArray& o) const { return size_ == o.size_ && words_ == o.words_; }
