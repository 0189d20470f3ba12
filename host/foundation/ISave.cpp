#include "host/foundation/ISave.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {
constexpr std::size_t kHeaderSize = 6;
}  // namespace

ISave::ISave() : limit_(std::numeric_limits<std::size_t>::max()) {}

void ISave::BeginChunk(USHORT id) {
    // The header's length is filled in by EndChunk.
    open_.push_back(bytes_.size());
    const unsigned char header[kHeaderSize] = {static_cast<unsigned char>(id & 0xFF),
                                               static_cast<unsigned char>(id >> 8), 0, 0, 0, 0};
    bytes_.insert(bytes_.end(), header, header + kHeaderSize);
}

IOResult ISave::WriteChunk(USHORT id, const void* buf, unsigned long nbytes) {
    BeginChunk(id);
    unsigned long written = 0;
    const IOResult res = Write(buf, nbytes, &written);
    const IOResult closed = EndChunk();
    return res != IO_OK ? res : closed;
}

IOResult ISave::EndChunk() {
    if (open_.empty()) return Fail(L"a chunk was closed that was never opened");
    const std::size_t at = open_.back();
    open_.pop_back();
    const std::size_t length = bytes_.size() - at - kHeaderSize;
    if (length > std::numeric_limits<std::uint32_t>::max()) return Fail(L"a chunk grew past 4 GB");
    for (int b = 0; b < 4; ++b) bytes_[at + 2 + static_cast<std::size_t>(b)] = static_cast<unsigned char>(length >> (8 * b));
    return IO_OK;
}

IOResult ISave::Write(const void* buf, unsigned long nbytes, unsigned long* nwrit) {
    if (nwrit) *nwrit = 0;
    if (open_.empty()) return Fail(L"data was written outside every chunk");
    if (nbytes == 0) return IO_OK;
    if (!buf) return Fail(L"a write was given no data");
    if (nbytes > limit_ || bytes_.size() > limit_ - nbytes) return Fail(L"the volume is full");
    const auto* p = static_cast<const unsigned char*>(buf);
    bytes_.insert(bytes_.end(), p, p + nbytes);
    if (nwrit) *nwrit = nbytes;
    return IO_OK;
}

IOResult ISave::WriteFile(const char* path) {
    if (!open_.empty()) return Fail(L"the file was written with a chunk still open");
    std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (!f) return Fail(L"the file cannot be created");
    const bool written = std::fwrite(bytes_.data(), 1, bytes_.size(), f) == bytes_.size();
    const bool closed = std::fclose(f) == 0;
    return written && closed ? IO_OK : Fail(L"the file could not be written completely");
}

IOResult ISave::Fail(const WStr& message) {
    if (message_.isNull()) message_ = message;
    return IO_ERROR;
}
