#include "host/foundation/FileSystem.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#if defined(_WIN32)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#endif

namespace {

// "path" what: reason
WStr Failure(const char* path, const wchar_t* what, const WStr& reason) {
    WStr s;
    s.printf(L"\"%ls\" %ls: %ls", WStr::FromUtf8(path).data(), what, reason.data());
    return s;
}

bool Fail(WStr* message, const char* path, const wchar_t* what, const WStr& reason) {
    if (message) *message = Failure(path, what, reason);
    return false;
}

// A tag for a temporary name, different from one try to the next, from one
// thread to another and, most likely, from one process to another.
std::uint32_t NextTag() {
    static std::atomic<std::uint32_t> serial{0};
    std::uint64_t x = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#if defined(_WIN32)
    x ^= static_cast<std::uint64_t>(GetCurrentProcessId()) << 32;
#else
    x ^= static_cast<std::uint64_t>(::getpid()) << 32;
#endif
    x += 0x9E3779B97F4A7C15ull * (serial.fetch_add(1, std::memory_order_relaxed) + 1);
    // Mixed (splitmix64's last steps), so that near tags differ in every digit.
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(x ^ (x >> 31));
}

// ".<8 hex digits>.tmp": 13 characters whatever the target's name.
template <class Char>
std::basic_string<Char> TempName(std::uint32_t tag) {
    std::basic_string<Char> name(1, Char('.'));
    for (int shift = 28; shift >= 0; shift -= 4) name.push_back(Char("0123456789abcdef"[(tag >> shift) & 0xF]));
    for (const char c : {'.', 't', 'm', 'p'}) name.push_back(Char(c));
    return name;
}

constexpr int kTempTries = 100;

}  // namespace

#if defined(_WIN32)

namespace {

// The system's text for an error code, without its line end and full stop.
WStr Reason(DWORD code) {
    wchar_t text[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                             static_cast<DWORD>(sizeof text / sizeof text[0]), nullptr);
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ' || text[n - 1] == L'.')) --n;
    if (n == 0) {
        WStr s;
        s.printf(L"system error %lu", static_cast<unsigned long>(code));
        return s;
    }
    return WStr(std::wstring(text, n));
}

// The path as the wide calls take it: absolute, with the prefix that lifts
// the old limit of 260 characters. False for a name that is not UTF-8.
bool NativePath(const char* path, std::wstring& native) {
    bool valid = false;
    const WStr wide = WStr::FromUtf8(path, &valid);
    if (!valid) {
        SetLastError(ERROR_INVALID_NAME);
        return false;
    }
    const std::wstring& given = wide.str();
    if (given.rfind(L"\\\\?\\", 0) == 0 || given.rfind(L"\\\\.\\", 0) == 0) {
        native = given;
        return true;
    }
    const DWORD need = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (need == 0) return false;
    std::wstring full(need, L'\0');
    const DWORD got = GetFullPathNameW(given.c_str(), need, &full[0], nullptr);
    if (got == 0 || got >= need) return false;
    full.resize(got);
    if (full.rfind(L"\\\\.\\", 0) == 0)  // a device ("NUL" is "\\.\NUL")
        native = full;
    else if (full.rfind(L"\\\\", 0) == 0)
        native = L"\\\\?\\UNC\\" + full.substr(2);
    else
        native = L"\\\\?\\" + full;
    return true;
}

// The file a link at path leads to, in the same prefixed form.
bool FinalPath(HANDLE file, std::wstring& final) {
    const DWORD need = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (need == 0) return false;
    std::wstring name(need, L'\0');
    const DWORD got = GetFinalPathNameByHandleW(file, &name[0], need, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (got == 0 || got >= need) return false;
    name.resize(got);
    final = name;
    return true;
}

bool WriteAll(HANDLE file, const unsigned char* p, std::size_t n) {
    while (n > 0) {
        const DWORD piece = n > (DWORD(1) << 30) ? (DWORD(1) << 30) : static_cast<DWORD>(n);
        DWORD written = 0;
        if (!::WriteFile(file, p, piece, &written, nullptr)) return false;
        if (written == 0) {
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        p += written;
        n -= written;
    }
    return true;
}

}  // namespace

bool tavlo::FileSystem::Read(const char* path, std::vector<unsigned char>& bytes, WStr* message) {
    if (!path || !*path) {
        if (message) *message = WStr(L"the file has no name");
        return false;
    }
    std::wstring native;
    if (!NativePath(path, native)) return Fail(message, path, L"cannot be opened", Reason(GetLastError()));
    const HANDLE file =
        CreateFileW(native.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return Fail(message, path, L"cannot be opened", Reason(GetLastError()));
    std::vector<unsigned char> read;
    unsigned char buffer[65536];
    DWORD got = 0;
    BOOL ok;
    while ((ok = ::ReadFile(file, buffer, sizeof buffer, &got, nullptr)) && got > 0)
        read.insert(read.end(), buffer, buffer + got);
    const DWORD error = ok ? 0 : GetLastError();
    CloseHandle(file);
    if (!ok) return Fail(message, path, L"cannot be read", Reason(error));
    bytes = std::move(read);
    return true;
}

bool tavlo::FileSystem::Replace(const char* path, const void* data, std::size_t size, WStr* message) {
    if (!path || !*path) {
        if (message) *message = WStr(L"the file has no name");
        return false;
    }
    std::wstring target;
    if (!NativePath(path, target)) return Fail(message, path, L"cannot be written", Reason(GetLastError()));
    // What is there: only a regular file is replaced, and through a link
    // the file it leads to. A link that leads nowhere is refused: moving
    // the new file onto its name would replace the link.
    DWORD attributes = GetFileAttributesW(target.c_str());
    const HANDLE there = CreateFileW(target.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    const bool existed = there != INVALID_HANDLE_VALUE;
    if (!existed) {
        const DWORD error = GetLastError();
        const bool missing =
            attributes == INVALID_FILE_ATTRIBUTES && (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND);
        if (!missing) return Fail(message, path, L"cannot be written", Reason(error));
    } else {
        bool resolved = true;
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
            resolved = FinalPath(there, target);
        const DWORD error = resolved ? 0 : GetLastError();
        const DWORD type = GetFileType(there);
        CloseHandle(there);
        if (!resolved) return Fail(message, path, L"cannot be written", Reason(error));
        attributes = type == FILE_TYPE_DISK ? GetFileAttributesW(target.c_str()) : INVALID_FILE_ATTRIBUTES;
        if (type != FILE_TYPE_DISK || attributes == INVALID_FILE_ATTRIBUTES ||
            (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            if (message)
                message->printf(L"\"%ls\" cannot be written: it is not a regular file", WStr::FromUtf8(path).data());
            return false;
        }
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return Fail(message, path, L"cannot be written", Reason(ERROR_ACCESS_DENIED));
    }
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    std::wstring temp;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < kTempTries; ++attempt) {
        temp = folder + TempName<wchar_t>(NextTag());
        file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        error = GetLastError();
        if (file == INVALID_HANDLE_VALUE && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
    }
    if (file == INVALID_HANDLE_VALUE) return Fail(message, path, L"cannot be written", Reason(error));
    bool ok = WriteAll(file, static_cast<const unsigned char*>(data), size) && FlushFileBuffers(file);
    error = ok ? 0 : GetLastError();
    if (!CloseHandle(file) && ok) {
        ok = false;
        error = GetLastError();
    }
    if (ok && !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = GetLastError();
    }
    if (!ok) {
        DeleteFileW(temp.c_str());
        WStr reason = Reason(error);
        // The usual cause: a program that opened the file without leave
        // to delete it (most do) keeps its name until it closes the file.
        if (existed && (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION))
            reason += WStr(L" (another program may hold the file open)");
        return Fail(message, path, L"could not be written", reason);
    }
    return true;
}

#else

namespace {

WStr Reason(int error) { return WStr::FromUtf8(std::strerror(error)); }

// The folder part of path, with its slash ("" for a name alone).
std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The file a chain of symbolic links at path ends at: path itself when it
// is no link, and the name a dangling link would create otherwise.
bool FinalTarget(const std::string& path, std::string& target, int& error) {
    target = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        if (hops == 40) {
            error = ELOOP;
            return false;
        }
        std::string link(4096, '\0');
        const ssize_t n = ::readlink(target.c_str(), &link[0], link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) {
            error = n < 0 ? errno : ENAMETOOLONG;
            return false;
        }
        link.resize(static_cast<std::size_t>(n));
        target = !link.empty() && link[0] == '/' ? link : FolderPart(target) + link;
    }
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

}  // namespace

bool tavlo::FileSystem::Read(const char* path, std::vector<unsigned char>& bytes, WStr* message) {
    if (!path || !*path) {
        if (message) *message = WStr(L"the file has no name");
        return false;
    }
    int fd;
    while ((fd = ::open(path, O_RDONLY | O_CLOEXEC)) < 0 && errno == EINTR) {}
    if (fd < 0) return Fail(message, path, L"cannot be opened", Reason(errno));
    std::vector<unsigned char> read;
    unsigned char buffer[65536];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        read.insert(read.end(), buffer, buffer + n);
    }
    const int error = errno;
    ::close(fd);
    if (n < 0) return Fail(message, path, L"cannot be read", Reason(error));
    bytes = std::move(read);
    return true;
}

bool tavlo::FileSystem::Replace(const char* path, const void* data, std::size_t size, WStr* message) {
    if (!path || !*path) {
        if (message) *message = WStr(L"the file has no name");
        return false;
    }
    // Through a link, the file it leads to is replaced: the link stays.
    std::string target;
    int error = 0;
    if (!FinalTarget(path, target, error)) return Fail(message, path, L"cannot be written", Reason(error));
    // A target that is not a plain file (a device, a folder) is never
    // replaced, and one the user may not write is refused.
    struct stat there {};
    const bool exists = ::stat(target.c_str(), &there) == 0;
    if (exists && !S_ISREG(there.st_mode)) {
        if (message)
            message->printf(L"\"%ls\" cannot be written: it is not a regular file", WStr::FromUtf8(path).data());
        return false;
    }
    if (exists && ::access(target.c_str(), W_OK) != 0) return Fail(message, path, L"cannot be written", Reason(errno));
    const std::string folder = FolderPart(target);
    std::string temp;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < kTempTries; ++attempt) {
        temp = folder + TempName<char>(NextTag());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) return Fail(message, path, L"cannot be written", Reason(errno));
    bool ok = !exists || ::fchmod(fd, there.st_mode & 07777) == 0;
    ok = ok && WriteAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
    error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return Fail(message, path, L"could not be written", Reason(error));
    }
    // The new name reaches the disk too (best effort: not every file system
    // can flush a folder).
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

#endif
