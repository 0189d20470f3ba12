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
    for (wchar_t* n : names_) delete[] n;
    names_.ZeroCount();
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
    return names_.Append(1, &copy);
}

bool NameTab::SetName(int i, const wchar_t* name) {
    if (i < 0 || i >= Count()) return false;
    wchar_t* copy = Copy(name);
    delete[] names_[i];
    names_[i] = copy;
    return true;
}

int NameTab::FindName(const wchar_t* name) const {
    if (!name) return -1;
    for (int i = 0; i < Count(); ++i)
        if (names_[i] && std::wcscmp(names_[i], name) == 0) return i;
    return -1;
}

void NameTab::SetSize(int n) {
    if (n < 0) n = 0;
    for (int i = n; i < Count(); ++i) delete[] names_[i];
    names_.SetCount(n);
}

int NameTab::Delete(int start, int num) {
    if (start < 0 || start >= Count() || num <= 0) return Count();
    const int end = num >= Count() - start ? Count() : start + num;
    for (int i = start; i < end; ++i) delete[] names_[i];
    return names_.Delete(start, end - start);
}
