// ISave: the host's chunked output stream. Data is written inside nested
// chunks; each chunk starts with a 6-byte header, its 16-bit id and the
// 32-bit length of its payload (little-endian), so a reader can skip a chunk
// it does not know. The stream collects the bytes in memory; WriteFile puts
// them on disk once the outermost chunk is closed.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/IOResult.h"
#include "host/foundation/WStr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

class HOST_API ISave {
public:
    ISave();
    ISave(const ISave&) = delete;
    ISave& operator=(const ISave&) = delete;

    // Opens a chunk inside the current one (or at the top level).
    // (These three are inline: a save writes a few chunks per object.)
    void BeginChunk(USHORT id) {
        // The header's length is filled in by EndChunk.
        if (capacity_ - size_ < kHeaderSize) Grow(kHeaderSize);
        open_.push_back(size_);
        // Stored straight into the stream: a header built aside and copied
        // in is read back before its narrow stores land, a stall per chunk.
        PutHeader(bytes_.get() + size_, id, 0);
        size_ += kHeaderSize;
    }
    // Closes the innermost open chunk; IO_ERROR when none is open or its
    // payload does not fit a 32-bit length.
    IOResult EndChunk() {
        if (open_.empty() || size_ - open_.back() - kHeaderSize > (std::numeric_limits<std::uint32_t>::max)())
            return FailEnd();
        const std::size_t at = open_.back();
        open_.pop_back();
        const auto length = static_cast<std::uint32_t>(size_ - at - kHeaderSize);
        const unsigned char bytes[4] = {static_cast<unsigned char>(length), static_cast<unsigned char>(length >> 8),
                                        static_cast<unsigned char>(length >> 16),
                                        static_cast<unsigned char>(length >> 24)};
        std::memcpy(bytes_.get() + at + 2, bytes, 4);
        return IO_OK;
    }
    // Appends nbytes from buf to the current chunk; *nwrit (when given) gets
    // the number of bytes written. Data outside every chunk is refused, and
    // so is data past the stream's limit (a full volume).
    IOResult Write(const void* buf, unsigned long nbytes, unsigned long* nwrit) {
        if (!open_.empty() && buf && nbytes <= limit_ && size_ <= limit_ - nbytes) {
            if (nbytes > 0) {
                if (capacity_ - size_ < nbytes) Grow(nbytes);
                std::memcpy(bytes_.get() + size_, buf, nbytes);
                size_ += nbytes;
            }
            if (nwrit) *nwrit = nbytes;
            return IO_OK;
        }
        return WriteRefused(buf, nbytes, nwrit);
    }
    // Room for nbytes more at the end of the current chunk, for a writer
    // that fills them in place; the pointer is good until the next change
    // of the stream. Null, after Fail, where Write would fail. The bytes are
    // not cleared: the writer must fill every one of them before it touches
    // the stream again. (Builds with assertions fill them with a value that
    // changes from call to call, so that a byte left out makes two saves of
    // the same scene differ.) slack more bytes after them may be written too,
    // for a writer that works in fixed steps: they are not part of the
    // stream (the next write overwrites them) and do not count against the
    // limit.
    unsigned char* Append(unsigned long nbytes, std::size_t slack = 0);
    // A whole chunk holding nbytes from buf: begin, write, end; the first
    // failure is the answer. (Inline when it fits: a save writes several
    // small chunks per object.)
    IOResult WriteChunk(USHORT id, const void* buf, unsigned long nbytes) {
        if (buf && nbytes <= (std::numeric_limits<std::uint32_t>::max)() && size_ <= limit_ &&
            limit_ - size_ >= kHeaderSize && limit_ - size_ - kHeaderSize >= nbytes &&
            capacity_ - size_ >= kHeaderSize + nbytes) {
            unsigned char* at = bytes_.get() + size_;
            PutHeader(at, id, static_cast<std::uint32_t>(nbytes));
            std::memcpy(at + kHeaderSize, buf, nbytes);
            size_ += kHeaderSize + nbytes;
            return IO_OK;
        }
        return WriteChunkSlowly(id, buf, nbytes);
    }
    template <class T>
    IOResult WriteChunk(USHORT id, const T& value) {
        return WriteChunk(id, &value, static_cast<unsigned long>(sizeof value));
    }

    // Room for bytes more without growing, for a writer that knows about
    // how much is coming (a guess: more is still taken).
    void Reserve(std::size_t bytes);

    // Makes every write that would take the stream past limit bytes fail.
    void SetLimit(std::size_t limit) { limit_ = limit; }
    int OpenChunks() const { return static_cast<int>(open_.size()); }
    // The collected bytes, in place; valid until the next change of the stream.
    const unsigned char* Data() const { return bytes_.get(); }
    std::size_t Size() const { return size_; }
    // A copy of the collected bytes.
    std::vector<unsigned char> Bytes() const { return {Data(), Data() + size_}; }
    // Writes the collected bytes to path (UTF-8): into a new file in the
    // same folder, flushed to disk, which then replaces the file at path
    // (through a symbolic link, the file it leads to: the link stays). On
    // any failure the new file is removed and a file already at path is left
    // untouched; the message names the path and the system's reason.
    // IO_ERROR too, writing nothing, while a chunk is open, after a failure
    // of the stream, and for a path that exists but is not a regular file or
    // may not be written.
    IOResult WriteFile(const char* path);

    // Records why the save failed (the first reason wins) and answers IO_ERROR.
    IOResult Fail(const WStr& message);
    const WStr& ErrorMessage() const { return message_; }

private:
    static constexpr std::size_t kHeaderSize = 6;
    // The failures of the inline operations above (and a write of nothing
    // without a buffer).
    IOResult FailEnd();
    // A chunk header: the id and the payload's length, little-endian.
    static void PutHeader(unsigned char* at, USHORT id, std::uint32_t length) {
        at[0] = static_cast<unsigned char>(id & 0xFF);
        at[1] = static_cast<unsigned char>(id >> 8);
        at[2] = static_cast<unsigned char>(length);
        at[3] = static_cast<unsigned char>(length >> 8);
        at[4] = static_cast<unsigned char>(length >> 16);
        at[5] = static_cast<unsigned char>(length >> 24);
    }
    IOResult WriteChunkSlowly(USHORT id, const void* buf, unsigned long nbytes);
    IOResult WriteRefused(const void* buf, unsigned long nbytes, unsigned long* nwrit);
    // Room for more bytes past the end, with half as much again in reserve, so
    // that the small chunks after a large one do not move it at once.
    void Grow(std::size_t more);

    // The bytes in [size_, capacity_) are not cleared (see Append).
    std::unique_ptr<unsigned char[]> bytes_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::vector<std::size_t> open_;  // header offsets of the open chunks
    std::size_t limit_;
    WStr message_;
};
