#include "host/foundation/BitArray.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"

#include <algorithm>
#include <bitset>

BitArrayCallback::~BitArrayCallback() = default;

namespace {
constexpr int kWordBits = 64;
std::size_t WordsFor(int bits) { return static_cast<std::size_t>((bits + kWordBits - 1) / kWordBits); }
std::uint64_t BitMask(int i) { return std::uint64_t(1) << (i % kWordBits); }
}  // namespace

void BitArray::SetSize(int n, bool save) {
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
    if (tail && !words_.empty()) words_.back() &= (std::uint64_t(1) << tail) - 1;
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
            bits &= bits - 1;
        }
    }
}

bool BitArray::operator==(const BitArray& o) const { return size_ == o.size_ && words_ == o.words_; }

IOResult BitArray::Save(ISave* isave) const {
    unsigned long written = 0;
    const std::int32_t size = size_;
    IOResult res = isave->Write(&size, sizeof size, &written);
    std::vector<std::uint32_t> halves(static_cast<std::size_t>((size_ + 31) / 32));
    for (std::size_t h = 0; h < halves.size(); ++h)
        halves[h] = static_cast<std::uint32_t>(words_[h / 2] >> (h % 2 ? 32 : 0));
    if (res == IO_OK && !halves.empty())
        res = isave->Write(halves.data(), static_cast<unsigned long>(halves.size() * 4), &written);
    return res;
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
    res = iload->Claim(words32 * 4 + WordsFor(size) * 8, L"a bit array");
    if (res != IO_OK) return res;
    std::vector<std::uint32_t> halves(words32);
    if (words32 > 0) {
        res = iload->Read(halves.data(), static_cast<unsigned long>(words32 * 4), &read);
        if (res != IO_OK) return res;
    }
    std::vector<std::uint64_t> words(WordsFor(size), 0);
    for (std::size_t h = 0; h < halves.size(); ++h) words[h / 2] |= std::uint64_t(halves[h]) << (h % 2 ? 32 : 0);
    words_.swap(words);
    size_ = size;
    MaskTail();  // bits past the size in the last word mean nothing
    return IO_OK;
}
