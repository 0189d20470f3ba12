/*
 * Backs the inline fast paths of the chunk reader: when OpenChunk, CloseChunk, Read, Skip or Claim
 * cannot succeed, it calls its counterpart here. That counterpart looks again at the unchanged
 * position, limit or budget to choose the message, so an inline path must not alter them before
 * calling. These reports end in Fail, which keeps the first one. Callbacks registered during the
 * load wait in a list until RunPostLoadCallbacks drains it.
 */
#include "host/foundation/ILoad.h"

#include <cstdint>
#include <cstring>
#include <utility>

// Defined here as well, so that the DLL exports them: a plug-in that binds
// one by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr std::size_t ILoad::kBudgetPerByte;
constexpr std::size_t ILoad::kBudgetBase;
constexpr std::size_t ILoad::kHeaderSize;

namespace {
// Low byte first: 34 12 gives 0x1234. OpenChunk decodes the same layout inline, so the two must
// change together.
USHORT IdAt(const unsigned char* p) { return static_cast<USHORT>(p[0] | (p[1] << 8)); }

// Each byte is widened before its shift, since a high byte of 0x80 or more would overflow a signed
// int at << 24.
std::uint32_t LengthAt(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[3]) << 8 |
           static_cast<std::uint32_t>(p[4]) << 16 | static_cast<std::uint32_t>(p[5]) << 24;
}

// The parameter types widen the callers' sizes to what %llu expects, which a direct varargs call
// would not do.
WStr Format(const wchar_t* format, unsigned id, unsigned long long a, unsigned long long b) {
    WStr s;
    s.printf(format, id, a, b);
    return s;
}

WStr CutHeader(std::size_t at, std::size_t left) {
    WStr s;
    s.printf(L"a chunk header is cut off at offset %llu (%llu of 6 bytes left)", static_cast<unsigned long long>(at),
             static_cast<unsigned long long>(left));
    return s;
}
}  // namespace

// Null data counts as an empty stream whatever size says. The budget uses size_, so size_ must
// stay declared before budget_; 1000 bytes give 32000 + 524288 = 556288.
ILoad::ILoad(const unsigned char* data, std::size_t size)
    : data_(data), size_(data ? size : 0), budget_(size_ * kBudgetPerByte + kBudgetBase) {}

ILoad::ILoad(const std::vector<unsigned char>& bytes) : ILoad(bytes.data(), bytes.size()) {}

IOResult ILoad::FailOpen() {
    // OpenChunk found the header cut off or its length past the enclosing data.
    const std::size_t limit = Limit();
    if (limit - pos_ < kHeaderSize) return Fail(CutHeader(pos_, limit - pos_));
    const USHORT id = IdAt(data_ + pos_);
    const std::uint32_t length = LengthAt(data_ + pos_);
    return Fail(Format(L"chunk 0x%04X claims %llu bytes, but its enclosing data has only %llu left", id, length,
                       limit - pos_ - kHeaderSize));
}

// Only the header's presence is checked, not its length, so OpenChunk can still fail after a
// nonzero answer.
USHORT ILoad::PeekNextChunkID() const {
    const std::size_t limit = Limit();
    if (limit - pos_ < kHeaderSize) return 0;
    return IdAt(data_ + pos_);
}

IOResult ILoad::FailClose() { return Fail(L"a chunk was closed that was never opened"); }

IOResult ILoad::ReadShort(void* buf, unsigned long nbytes, unsigned long* nread) {
    if (nread) *nread = 0;
    if (open_.empty()) return Fail(L"data was read outside every chunk");
    if (nbytes == 0) return IO_OK;
    if (!buf) return Fail(L"a read was given no buffer");
    const std::size_t left = Limit() - pos_;
    const std::size_t n = nbytes < left ? nbytes : left;
    std::memcpy(buf, data_ + pos_, n);
    // With 4 bytes left and 10 asked, 4 are copied and the message says the chunk ends 6 bytes
    // before the 10.
    pos_ += n;
    if (nread) *nread = static_cast<unsigned long>(n);
    if (n < nbytes)
        return Fail(
            Format(L"chunk 0x%04X ends %llu bytes before the %llu its reader needs", CurChunkID(), nbytes - n, nbytes));
    return IO_OK;
}

std::size_t ILoad::RemainingInChunk() const { return Limit() - pos_; }

IOResult ILoad::FailSkip(std::size_t nbytes) {
    if (open_.empty()) return Fail(L"data was read outside every chunk");
    return Fail(Format(L"chunk 0x%04X ends %llu bytes before the %llu its reader needs", CurChunkID(),
                       nbytes - (Limit() - pos_), nbytes));
}

IOResult ILoad::FailClaim(std::size_t bytes, const wchar_t* what) {
    WStr s;
    s.printf(L"%ls would take %llu bytes, more than the %llu left to a load of %llu bytes", what,
             static_cast<unsigned long long>(bytes), static_cast<unsigned long long>(budget_ - claimed_),
             static_cast<unsigned long long>(size_));
    return Fail(s);
}

IOResult ILoad::Fail(const WStr& message) {
    // ReadShort has already advanced pos_, so the offset kept for a short read is the chunk's end.
    if (message_.isNull()) {
        message_ = message;
        failedAt_ = pos_;
    }
    return IO_ERROR;
}

PostLoadCallback::~PostLoadCallback() = default;

bool ILoad::RegisterPostLoadCallback(const void* key, std::unique_ptr<PostLoadCallback> callback) {
    if (!callback || PostLoadCallbackFor(key)) return false;
    postLoad_.emplace_back(key, std::move(callback));
    return true;
}

PostLoadCallback* ILoad::PostLoadCallbackFor(const void* key) const {
    for (const auto& entry : postLoad_)
        if (entry.first == key) return entry.second.get();
    return nullptr;
}

IOResult ILoad::RunPostLoadCallbacks() {
    // Taken off the stream first: a callback may register another, which
    // runs in the next pass.
    IOResult res = IO_OK;
    while (!postLoad_.empty() && res == IO_OK) {
        // Iterating over a local list keeps the loop valid when Proc registers more.
        auto pending = std::move(postLoad_);
        postLoad_.clear();
        for (auto& entry : pending) {
            if (res == IO_OK) res = entry.second->Proc(this);
        }
    }
    // After a failure, this drops callbacks registered during the failed pass.
    postLoad_.clear();
    return res;
}
