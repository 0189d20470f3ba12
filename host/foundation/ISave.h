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
#include <vector>

class HOST_API ISave {
public:
    ISave();
    ISave(const ISave&) = delete;
    ISave& operator=(const ISave&) = delete;

    // Opens a chunk inside the current one (or at the top level).
    void BeginChunk(USHORT id);
    // Closes the innermost open chunk; IO_ERROR when none is open or its
    // payload does not fit a 32-bit length.
    IOResult EndChunk();
    // Appends nbytes from buf to the current chunk; *nwrit (when given) gets
    // the number of bytes written. Data outside every chunk is refused, and
    // so is data past the stream's limit (a full volume).
    IOResult Write(const void* buf, unsigned long nbytes, unsigned long* nwrit);
    // Room for nbytes more at the end of the current chunk, for a writer
    // that fills them in place; the pointer is good until the next change
    // of the stream. Null, after Fail, where Write would fail.
    unsigned char* Append(unsigned long nbytes);
    // A whole chunk holding nbytes from buf: begin, write, end; the first
    // failure is the answer.
    IOResult WriteChunk(USHORT id, const void* buf, unsigned long nbytes);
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
    const std::vector<unsigned char>& Bytes() const { return bytes_; }
    // Writes the collected bytes to path: into a new file in the same
    // folder, flushed to disk, which then replaces the file at path. On any
    // failure the new file is removed and a file already at path is left
    // untouched; the message names the path and the system's reason.
    // IO_ERROR too, writing nothing, while a chunk is open, after a failure
    // of the stream, and for a path that exists but is not a regular file or
    // may not be written.
    IOResult WriteFile(const char* path);

    // Records why the save failed (the first reason wins) and answers IO_ERROR.
    IOResult Fail(const WStr& message);
    const WStr& ErrorMessage() const { return message_; }

private:
    std::vector<unsigned char> bytes_;
    std::vector<std::size_t> open_;  // header offsets of the open chunks
    std::size_t limit_;
    WStr message_;
};
