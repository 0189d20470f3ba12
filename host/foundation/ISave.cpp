#include "host/foundation/ISave.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <new>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
    if (slack > std::numeric_limits<std::size_t>::max() / 2 || capacity_ - size_ < nbytes + slack)
        Grow(nbytes + slack);
    unsigned char* at = bytes_.get() + size_;
#ifndef NDEBUG
    // Not the same from one call to the next (nor from one thread to another).
    static std::atomic<unsigned> fill{0};
    std::memset(at, static_cast<unsigned char>(fill.fetch_add(1, std::memory_order_relaxed) + 1), nbytes + slack);
#endif
    size_ += nbytes;
    return at;
}

namespace {
// "path" and the system's reason.
WStr FileError(const char* path, const wchar_t* what, int error) {
    WStr s;
    s.printf(L"\"%s\" %ls: %s", path, what, std::strerror(error));
    return s;
}

bool WriteAll(int fd, const unsigned char* p, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) {
            if (w == 0) errno = EIO;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

IOResult ISave::WriteFile(const char* path) {
    if (!open_.empty()) return Fail(L"the file was written with a chunk still open");
    // What a failed save collected is not the whole scene.
    if (!message_.isNull()) return IO_ERROR;
    if (!path || !*path) return Fail(L"the file has no name");
    // A file that is there stays as it was until the new one is whole: the
    // bytes go to a new file beside it, reach the disk, and only then take
    // its name. A target that is not a plain file (a device, a folder) is
    // never replaced, and one the user may not write is refused.
    struct stat target {};
    const bool exists = ::stat(path, &target) == 0;
    if (exists && !S_ISREG(target.st_mode)) {
        WStr s;
        s.printf(L"\"%s\" cannot be written: it is not a regular file", path);
        return Fail(s);
    }
    if (exists && ::access(path, W_OK) != 0) return Fail(FileError(path, L"cannot be written", errno));
    // Made before the new file is: once it has the name, nothing may fail.
    const std::string folderName = FolderOf(path);
    static std::atomic<unsigned> serial{0};  // two threads may save at once
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temp = std::string(path) + ".saving-" + std::to_string(::getpid()) + "-" + std::to_string(++serial);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail(FileError(path, L"cannot be written", errno));
    bool ok = !exists || ::fchmod(fd, target.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, bytes_.get(), size_) && ::fsync(fd) == 0;
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), path) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(FileError(path, L"could not be written", error));
    }
    // The new name reaches the disk too (best effort: not every file system
    // can flush a folder).
    const int folder = ::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return IO_OK;
}

IOResult ISave::Fail(const WStr& message) {
    if (message_.isNull()) message_ = message;
    return IO_ERROR;
}
