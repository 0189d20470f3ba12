// A wide string. A WStr made from a null pointer is the empty string.
#pragma once

#include "host/foundation/HostExport.h"

#include <cstddef>
#include <string>

class HOST_API WStr {
public:
    WStr() = default;
    WStr(const wchar_t* s) : s_(s ? s : L"") {}  // NOLINT: implicit like the host's
    explicit WStr(std::wstring s) : s_(std::move(s)) {}

    const wchar_t* data() const { return s_.c_str(); }
    operator const wchar_t*() const { return s_.c_str(); }  // NOLINT
    const std::wstring& str() const { return s_; }
    int Length() const { return static_cast<int>(s_.size()); }
    int length() const { return Length(); }
    bool isNull() const { return s_.empty(); }

    WStr& operator=(const wchar_t* s) {
        s_ = s ? s : L"";
        return *this;
    }
    WStr& operator+=(const WStr& o) {
        s_ += o.s_;
        return *this;
    }
    WStr operator+(const WStr& o) const { return WStr(s_ + o.s_); }
    bool operator==(const WStr& o) const { return s_ == o.s_; }
    bool operator!=(const WStr& o) const { return s_ != o.s_; }
    bool operator==(const wchar_t* o) const { return s_ == (o ? o : L""); }
    bool operator!=(const wchar_t* o) const { return !(*this == o); }
    bool operator<(const WStr& o) const { return s_ < o.s_; }

    // Formats like swprintf; the string grows to whatever the text needs.
    // A narrow text goes in as a WStr made with FromUtf8 and %ls: %s means
    // a narrow string to one C runtime and a wide one to another.
    void printf(const wchar_t* format, ...);

    // The text of UTF-8 bytes (a path, a system's message); null is the
    // empty string. A byte that starts no valid sequence becomes U+FFFD,
    // and *valid (when given) says whether there was none. A character past
    // U+FFFF takes a surrogate pair where wchar_t is 2 bytes wide.
    static WStr FromUtf8(const char* utf8, bool* valid = nullptr);
    // The text as UTF-8; a lone surrogate or a value past U+10FFFF becomes U+FFFD.
    std::string ToUtf8() const;

private:
    std::wstring s_;
};
