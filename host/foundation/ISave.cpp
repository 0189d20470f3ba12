#include "host/foundation/ISave.h"

#include "host/foundation/FileSystem.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>

using tavlo::FileSystem;

ISave::ISave() : limit_(std::numeric_limits<std::size_t>::max()) {}

void ISave::Reserve(std::size_t bytes) {
    // Never past the limit: a full volume is refused at the write anyway.
    if (size_ >= limit_) return;
    const std::size_t room = limit_ - size_ < bytes ? limit_ - size_ : bytes;
    if (capacity_ - size_ >= room) return;
    try {
        std::unique_ptr<unsigned char[]> grown(new unsigned char[size_ + room]);
        if (size_) std::memcpy(grown.get(), bytes_.get(), size_);
        bytes_ = std::move(grown);
        capacity_ = size_ + room;
    } catch (const std::exception&) {
        // Only a hint: the stream grows as it is written instead.
    }
}

void ISave::Grow(std::size_t more) {
    if (more > std::numeric_limits<std::size_t>::max() / 2 - size_) throw std::bad_alloc();
    const std::size_t need = size_ + more;
    // Geometric, so that n bytes written piece by piece are moved O(1)
    // times each; and half as much again as asked for, so that a large
    // piece is not followed at once by a move of all of it.
    std::size_t capacity = std::max({need + need / 2, 2 * capacity_, std::size_t(256)});
    std::unique_ptr<unsigned char[]> grown(new unsigned char[capacity]);
    if (size_) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
}

IOResult ISave::WriteChunkSlowly(USHORT id, const void* buf, unsigned long nbytes) {
    BeginChunk(id);
    unsigned long written = 0;
    const IOResult res = Write(buf, nbytes, &written);
    const IOResult closed = EndChunk();
    return res != IO_OK ? res : closed;
}

IOResult ISave::FailEnd() {
    if (open_.empty()) return Fail(L"a chunk was closed that was never opened");
    // Closed all the same, as it always was: the stream has failed anyway.
    open_.pop_back();
    return Fail(L"a chunk grew past 4 GB");
}

IOResult ISave::WriteRefused(const void* buf, unsigned long nbytes, unsigned long* nwrit) {
    if (nwrit) *nwrit = 0;
    if (open_.empty()) return Fail(L"data was written outside every chunk");
    if (nbytes == 0) return IO_OK;
    if (!buf) return Fail(L"a write was given no data");
    // What is left: past the stream's limit.
    return Fail(L"the volume is full");
}

unsigned char* ISave::Append(unsigned long nbytes, std::size_t slack) {
    if (open_.empty()) {
        Fail(L"data was written outside every chunk");
        return nullptr;
    }
    if (nbytes > limit_ || size_ > limit_ - nbytes) {
        Fail(L"the volume is full");
        return nullptr;
    }
    if (slack > std::numeric_limits<std::size_t>::max() / 2 || capacity_ - size_ < nbytes + slack) Grow(nbytes + slack);
    unsigned char* at = bytes_.get() + size_;
#ifndef NDEBUG
    // Not the same from one call to the next (nor from one thread to another).
    static std::atomic<unsigned> fill{0};
    std::memset(at, static_cast<unsigned char>(fill.fetch_add(1, std::memory_order_relaxed) + 1), nbytes + slack);
#endif
    size_ += nbytes;
    return at;
}

IOResult ISave::WriteFile(const char* path) {
    if (!open_.empty()) return Fail(L"the file was written with a chunk still open");
    // What a failed save collected is not the whole scene.
    if (!message_.isNull()) return IO_ERROR;
    WStr message;
    if (!FileSystem::Replace(path, bytes_.get(), size_, &message)) return Fail(message);
    return IO_OK;
}

IOResult ISave::Fail(const WStr& message) {
    if (message_.isNull()) message_ = message;
    return IO_ERROR;
}
