#include "host/INameMaker.h"

#include <cwctype>
#include <string>
#include <unordered_map>
#include <unordered_set>

INameMaker::~INameMaker() = default;

namespace {

class UniqueNameMaker final : public INameMaker {
public:
    void MakeUniqueName(WStr& name) override {
        if (known_.insert(name.str()).second) return;
        // The name without its trailing digits.
        std::wstring base = name.str();
        while (!base.empty() && std::iswdigit(static_cast<wint_t>(base.back()))) base.pop_back();
        // Numbers below the one kept per base were handed out or seen
        // already, so the search resumes there instead of at 1.
        int& next = next_[base];
        if (next < 1) next = 1;
        WStr candidate;
        for (;; ++next) {
            candidate.printf(L"%ls%03d", base.c_str(), next);
            if (known_.insert(candidate.str()).second) break;
        }
        ++next;
        name = candidate;
    }

    void AddName(WStr& name) override { known_.insert(name.str()); }

    BOOL NameExists(const wchar_t* name) override { return name && known_.count(name) ? 1 : 0; }

private:
    std::unordered_set<std::wstring> known_;
    std::unordered_map<std::wstring, int> next_;
};

}  // namespace

INameMaker* NewUniqueNameMaker() { return new UniqueNameMaker(); }
