/*
 * Keeps an array of names, each a heap copy owned by the table or null. The first FindName builds
 * an index whose keys are views into those copies, and later edits keep it up to date or drop it.
 * An entry must therefore leave the index before its string is freed.
 */
#include "host/NameTab.h"

#include <cwchar>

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
    // Until the first look up there is no index to maintain, and null names are never entered.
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
    // Equal names have separate index entries, so the one to erase is found by its position.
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
    // All copies are made before the old names are freed, so a failed allocation leaves this table
    // as it was.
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
    // Copying first allows name to point at the entry's present string, which is freed below.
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
    // The index gives equal names in no set order, so the smallest position is sought: for a, b, a
    // the answer for a is 0.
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
    // Comparing with the remaining count avoids overflow in start + num. With 5 entries, start 3
    // and num 10, end is 5.
    const int end = num >= Count() - start ? Count() : start + num;
    for (int i = start; i < end; ++i) delete[] names_[i];
    return names_.Delete(start, end - start);
}
