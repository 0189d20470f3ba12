#include "host/foundation/NameTab.h"

#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"

#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

wchar_t* NameTab::Copy(const wchar_t* name) {
    if (!name) return nullptr;
    const std::size_t n = std::wcslen(name);
    wchar_t* copy = new wchar_t[n + 1];
    std::wmemcpy(copy, name, n + 1);
    return copy;
}

void NameTab::FreeAll() {
    DropIndex();
    for (wchar_t* n : names_) delete[] n;
    names_.ZeroCount();
}

void NameTab::Indexed(int i) {
    if (!indexed_ || !names_[i]) return;
    try {
        index_.emplace(std::wstring_view(names_[i]), i);
    } catch (...) {
        DropIndex();  // rebuilt at the next look up
        throw;
    }
}

void NameTab::Unindexed(int i) {
    if (!indexed_ || !names_[i]) return;
    auto range = index_.equal_range(std::wstring_view(names_[i]));
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second == i) {
            index_.erase(it);
            return;
        }
    }
}

void NameTab::DropIndex() const {
    index_.clear();
    indexed_ = false;
}

NameTab& NameTab::operator=(const NameTab& o) {
    if (this == &o) return *this;
    Tab<wchar_t*> copies;
    copies.SetCount(o.Count());
    try {
        for (int i = 0; i < o.Count(); ++i) copies[i] = Copy(o.names_[i]);
    } catch (...) {
        for (wchar_t* n : copies) delete[] n;
        throw;
    }
    FreeAll();
    names_ = copies;
    return *this;
}

NameTab::~NameTab() { FreeAll(); }

int NameTab::AddName(const wchar_t* name) {
    wchar_t* copy = Copy(name);
    const int i = names_.Append(1, &copy);
    Indexed(i);
    return i;
}

bool NameTab::SetName(int i, const wchar_t* name) {
    if (i < 0 || i >= Count()) return false;
    wchar_t* copy = Copy(name);
    Unindexed(i);
    delete[] names_[i];
    names_[i] = copy;
    Indexed(i);
    return true;
}

int NameTab::FindName(const wchar_t* name) const {
    if (!name) return -1;
    if (!indexed_) {
        index_.reserve(static_cast<std::size_t>(Count()));
        for (int i = 0; i < Count(); ++i)
            if (names_[i]) index_.emplace(std::wstring_view(names_[i]), i);
        indexed_ = true;
    }
    int first = -1;
    auto range = index_.equal_range(std::wstring_view(name));
    for (auto it = range.first; it != range.second; ++it)
        if (first < 0 || it->second < first) first = it->second;
    return first;
}

void NameTab::SetSize(int n) {
    if (n < 0) n = 0;
    for (int i = n; i < Count(); ++i) {
        Unindexed(i);
        delete[] names_[i];
    }
    names_.SetCount(n);
}

int NameTab::Delete(int start, int num) {
    if (start < 0 || start >= Count() || num <= 0) return Count();
    DropIndex();  // the entries after the deleted ones move
    const int end = num >= Count() - start ? Count() : start + num;
    for (int i = start; i < end; ++i) delete[] names_[i];
    return names_.Delete(start, end - start);
}

namespace {
constexpr std::int32_t kNullName = -1;

// Appends name as UTF-16 code units to out; answers the number of units.
std::int32_t AppendUtf16(const wchar_t* name, std::vector<unsigned char>& out) {
    std::int32_t count = 0;
    const auto unit = [&](std::uint32_t u) {
        out.push_back(static_cast<unsigned char>(u & 0xFF));
        out.push_back(static_cast<unsigned char>((u >> 8) & 0xFF));
        ++count;
    };
    for (const wchar_t* p = name; *p; ++p) {
        const auto c = static_cast<std::uint32_t>(*p);
        if (sizeof(wchar_t) > 2 && c >= 0x10000 && c <= 0x10FFFF) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c > 0x10FFFF ? 0xFFFD : c);
        }
    }
    return count;
}

void PutInt(std::vector<unsigned char>& out, std::size_t at, std::int32_t v) {
    for (int b = 0; b < 4; ++b) out[at + static_cast<std::size_t>(b)] = static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * b));
}

// A surrogate without its partner becomes U+FFFD; a text from a file is
// never rejected for its characters alone.
std::wstring FromUtf16(const std::vector<std::uint16_t>& units) {
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        if (sizeof(wchar_t) == 2) {
            text.push_back(static_cast<wchar_t>(u));
        } else if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                   units[i + 1] < 0xE000) {
            text.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u)));
            ++i;
        } else {
            text.push_back(static_cast<wchar_t>(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u));
        }
    }
    return text;
}

WStr Message(const wchar_t* format, long long a, long long b) {
    WStr s;
    s.printf(format, a, b);
    return s;
}
}  // namespace

IOResult NameTab::Save(ISave* isave) const {
    // The whole table goes out in one write.
    std::vector<unsigned char> out(4);
    PutInt(out, 0, Count());
    for (int i = 0; i < Count(); ++i) {
        const std::size_t at = out.size();
        out.resize(at + 4);
        PutInt(out, at, names_[i] ? AppendUtf16(names_[i], out) : kNullName);
    }
    unsigned long written = 0;
    return isave->Write(out.data(), static_cast<unsigned long>(out.size()), &written);
}

IOResult NameTab::Load(ILoad* iload) {
    unsigned long read = 0;
    std::int32_t count = 0;
    IOResult res = iload->Read(&count, sizeof count, &read);
    if (res != IO_OK) return res;
    // Every entry takes at least its 4-byte length.
    if (count < 0 || static_cast<std::size_t>(count) > iload->RemainingInChunk() / 4)
        return iload->Fail(Message(L"a name table of %lld names does not fit the %lld bytes of its chunk", count,
                                   static_cast<long long>(iload->RemainingInChunk())));
    NameTab loaded;
    loaded.names_.Resize(count);
    std::vector<std::uint16_t> units;
    for (std::int32_t i = 0; i < count; ++i) {
        std::int32_t length = 0;
        res = iload->Read(&length, sizeof length, &read);
        if (res != IO_OK) return res;
        if (length == kNullName) {
            loaded.AddName(nullptr);
            continue;
        }
        if (length < 0 || static_cast<std::size_t>(length) > iload->RemainingInChunk() / 2)
            return iload->Fail(Message(L"name %lld of a name table has a length (%lld) that its chunk cannot hold",
                                       i, length));
        units.resize(static_cast<std::size_t>(length));
        if (length > 0) {
            res = iload->Read(units.data(), static_cast<unsigned long>(length) * 2, &read);
            if (res != IO_OK) return res;
        }
        loaded.AddName(FromUtf16(units).c_str());
    }
    FreeAll();
    names_ = loaded.names_;
    loaded.names_.ZeroCount();  // the names now belong to this table
    return IO_OK;
}
