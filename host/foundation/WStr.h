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

    WStr& operator=(const wchar_t* s) { s_ = s ? s : L""; return *this; }
    WStr& operator+=(const WStr& o) { s_ += o.s_; return *this; }
    WStr operator+(const WStr& o) const { return WStr(s_ + o.s_); }
    bool operator==(const WStr& o) const { return s_ == o.s_; }
    bool operator!=(const WStr& o) const { return s_ != o.s_; }
    bool operator==(const wchar_t* o) const { return s_ == (o ? o : L""); }
    bool operator!=(const wchar_t* o) const { return !(*this == o); }
    bool operator<(const WStr& o) const { return s_ < o.s_; }

    // Formats like swprintf; the string grows to whatever the text needs.
    void printf(const wchar_t* format, ...);

private:
    std::wstring s_;
};
