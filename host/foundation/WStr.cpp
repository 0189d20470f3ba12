#include "host/foundation/WStr.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

void WStr::printf(const wchar_t* format, ...) {
    if (!format) {
        s_.clear();
        return;
    }
    // What vswprintf answers when the text does not fit differs between C
    // runtimes: -1 on some, the full length on others (with the text cut
    // short). Only a count below the buffer's last place is taken as "it
    // fitted"; anything else grows the buffer (to the length asked for, when
    // that is what came back) and tries again.
    constexpr std::size_t kMost = std::size_t(1) << 20;  // a format that cannot be printed
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0 && static_cast<std::size_t>(n) + 1 < buffer.size()) {
            s_.assign(buffer.data(), static_cast<std::size_t>(n));
            return;
        }
        if (buffer.size() >= kMost) {
            s_.clear();
            return;
        }
        std::size_t size = buffer.size() * 4;
        if (n >= 0 && static_cast<std::size_t>(n) + 2 > size) size = static_cast<std::size_t>(n) + 2;
        buffer.assign(size < kMost ? size : kMost, L'\0');
    }
}

namespace {
constexpr char32_t kReplacement = 0xFFFD;

void PutChar(std::wstring& out, char32_t c) {
    if (sizeof(wchar_t) == 2 && c >= 0x10000) {
        out.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(c));
    }
}

void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}
}  // namespace

WStr WStr::FromUtf8(const char* utf8, bool* valid) {
    if (valid) *valid = true;
    WStr text;
    if (!utf8) return text;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p) {
        const unsigned char b = *p;
        // The sequence's length, and the smallest value it may carry (a
        // longer form than needed is not UTF-8).
        std::size_t more = 0;
        char32_t c = b, least = 0;
        bool bad = false;
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1, c = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2, c = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3, c = b & 0x07, least = 0x10000;
        } else {
            bad = b >= 0x80;  // a continuation byte alone, or one no sequence starts with
        }
        // A sequence cut off is one fault, the bytes after it read anew.
        std::size_t taken = 1;
        for (; taken <= more && (p[taken] & 0xC0) == 0x80; ++taken) c = (c << 6) | (p[taken] & 0x3F);
        bad = bad || taken <= more || c < least || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000);
        if (bad) {
            c = kReplacement;
            if (valid) *valid = false;
        }
        PutChar(text.s_, c);
        p += taken;
    }
    return text;
}

std::string WStr::ToUtf8() const {
    std::string out;
    out.reserve(s_.size());
    for (std::size_t i = 0; i < s_.size(); ++i) {
        auto c = static_cast<char32_t>(s_[i]);
        if (sizeof(wchar_t) == 2) c &= 0xFFFF;
        if (sizeof(wchar_t) == 2 && c >= 0xD800 && c < 0xDC00 && i + 1 < s_.size() &&
            (static_cast<char32_t>(s_[i + 1]) & 0xFFFF) - 0xDC00 < 0x400) {
            c = 0x10000 + ((c - 0xD800) << 10) + ((static_cast<char32_t>(s_[i + 1]) & 0xFFFF) - 0xDC00);
            ++i;
        } else if ((c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) {
            c = kReplacement;
        }
        PutUtf8(out, c);
    }
    return out;
}
