// ILoad: the host's chunked input stream, the reading side of ISave. Every
// header and read is checked against the end of the enclosing chunk, so
// truncated or corrupted data fails with IO_ERROR and a message instead of
// reading past what the stream holds. The stream does not own its bytes.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/IOResult.h"
#include "host/foundation/PostLoadCallback.h"
#include "host/foundation/WStr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

class HOST_API ILoad {
public:
    // The bytes must outlive the stream.
    ILoad(const unsigned char* data, std::size_t size);
    explicit ILoad(const std::vector<unsigned char>& bytes);
    // Bytes that would be gone before the stream is read are refused.
    explicit ILoad(std::vector<unsigned char>&&) = delete;
    ILoad(const ILoad&) = delete;
    ILoad& operator=(const ILoad&) = delete;

    // Opens the next chunk inside the current one (or at the top level).
    // IO_END when the current chunk holds no further chunk; IO_ERROR for a
    // header cut off or a length past the end of the enclosing chunk.
    // (The common case is inline: a load opens a few chunks per object.)
    IOResult OpenChunk() {
        const std::size_t limit = Limit();
        if (pos_ == limit) return IO_END;
        if (limit - pos_ >= kHeaderSize) {
            const unsigned char* p = data_ + pos_;
            const std::uint32_t length = static_cast<std::uint32_t>(p[2]) | static_cast<std::uint32_t>(p[3]) << 8 |
                                         static_cast<std::uint32_t>(p[4]) << 16 |
                                         static_cast<std::uint32_t>(p[5]) << 24;
            if (length <= limit - pos_ - kHeaderSize) {
                pos_ += kHeaderSize;
                // Filled in place: a record built aside and copied in stalls
                // on its two narrow stores at every chunk.
                Open& open = open_.emplace_back();
                open.id = static_cast<USHORT>(p[0] | (p[1] << 8));
                open.end = pos_ + length;
                return IO_OK;
            }
        }
        return FailOpen();
    }
    // Id of the innermost open chunk; 0 when none is open.
    USHORT CurChunkID() const { return open_.empty() ? 0 : open_.back().id; }
    // Id of the chunk that OpenChunk would open next, without opening it;
    // 0 when there is none.
    USHORT PeekNextChunkID() const;
    // Skips what is left of the innermost open chunk and closes it.
    IOResult CloseChunk() {
        if (open_.empty()) return FailClose();
        pos_ = open_.back().end;
        open_.pop_back();
        return IO_OK;
    }
    // Reads nbytes of the current chunk into buf; *nread (when given) gets the
    // number read. Asking for more than the chunk has left reads what there
    // is and answers IO_ERROR.
    IOResult Read(void* buf, unsigned long nbytes, unsigned long* nread) {
        if (!open_.empty() && buf && nbytes <= Limit() - pos_) {
            std::memcpy(buf, data_ + pos_, nbytes);
            pos_ += nbytes;
            if (nread) *nread = nbytes;
            return IO_OK;
        }
        return ReadShort(buf, nbytes, nread);
    }

    // Bytes of the innermost open chunk not read yet (of the whole stream at
    // the top level). Loaders compare counts from the file against it before
    // they allocate.
    std::size_t RemainingInChunk() const;
    // The RemainingInChunk() bytes not read yet, for a loader that parses
    // them in place; Skip then moves past what it used (IO_ERROR, moving
    // nothing, for more than the chunk has left).
    const unsigned char* Unread() const { return data_ ? data_ + pos_ : nullptr; }
    IOResult Skip(std::size_t nbytes) {
        if (!open_.empty() && nbytes <= Limit() - pos_) {
            pos_ += nbytes;
            return IO_OK;
        }
        return FailSkip(nbytes);
    }

    // The load's allocation budget, one for the whole load: a loader claims
    // what a count from the file makes it allocate before it allocates, so
    // that the counts of a file together cannot make the load allocate more
    // than a fixed multiple of the file's size, whatever each count claims.
    // The budget starts at kBudgetPerByte bytes per byte of input plus
    // kBudgetBase.
    static constexpr std::size_t kBudgetPerByte = 32;
    static constexpr std::size_t kBudgetBase = 512 * 1024;
    // Takes bytes from what is left of the budget; when less is left, IO_ERROR
    // with a message naming what (a count of this many bytes) and nothing taken.
    IOResult Claim(std::size_t bytes, const wchar_t* what) {
        if (bytes > budget_ - claimed_) return FailClaim(bytes, what);
        claimed_ += bytes;
        return IO_OK;
    }
    std::size_t Unclaimed() const { return budget_ - claimed_; }
    void SetBudget(std::size_t bytes) { budget_ = bytes < claimed_ ? claimed_ : bytes; }
    std::size_t Size() const { return size_; }
    // The byte of the stream the next read or chunk starts at.
    std::size_t Position() const { return pos_; }
    int OpenChunks() const { return static_cast<int>(open_.size()); }

    // Marks the data as written by an obsolete version of its class.
    void SetObsolete() { obsolete_ = true; }
    bool Obsolete() const { return obsolete_; }

    // Records why the load failed (the first reason wins), and where the
    // stream stood then, and answers IO_ERROR.
    IOResult Fail(const WStr& message);
    const WStr& ErrorMessage() const { return message_; }
    // Position() when the first reason was recorded; 0 while there is none.
    std::size_t FailedAt() const { return failedAt_; }

    // Work for the end of the load (see PostLoadCallback). key lets the
    // objects of one class share one callback per load: a registration under
    // a key that has one already is refused (false, callback freed).
    bool RegisterPostLoadCallback(const void* key, std::unique_ptr<PostLoadCallback> callback);
    // The callback registered under key, null when there is none (or after
    // the callbacks ran).
    PostLoadCallback* PostLoadCallbackFor(const void* key) const;
    // Runs every callback once, in the order of registration, and frees
    // them; the first failure is the answer and the rest do not run. Called
    // by the loader.
    IOResult RunPostLoadCallbacks();

private:
    static constexpr std::size_t kHeaderSize = 6;
    // The uncommon ends of the inline operations above: failures, and reads
    // of nothing, without a buffer or past the chunk.
    IOResult FailOpen();
    IOResult FailClose();
    IOResult ReadShort(void* buf, unsigned long nbytes, unsigned long* nread);
    IOResult FailSkip(std::size_t nbytes);
    IOResult FailClaim(std::size_t bytes, const wchar_t* what);

    struct Open {
        USHORT id;
        std::size_t end;
    };
    std::size_t Limit() const { return open_.empty() ? size_ : open_.back().end; }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    std::vector<Open> open_;
    bool obsolete_ = false;
    std::size_t budget_;
    std::size_t claimed_ = 0;
    WStr message_;
    std::size_t failedAt_ = 0;
    std::vector<std::pair<const void*, std::unique_ptr<PostLoadCallback>>> postLoad_;
};
