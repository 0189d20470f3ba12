#include "host/scene/INameMaker.h"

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
        // The name without its trailing digits, then a number.
        std::size_t stem = name.str().size();
        while (stem > 0 && std::iswdigit(static_cast<wint_t>(name.str()[stem - 1]))) --stem;
        std::wstring candidate(name.str(), 0, stem);
        // Numbers below the one kept per stem were handed out or seen
        // already, so the search resumes there instead of at 1.
        int& next = next_[candidate];
        if (next < 1) next = 1;
        candidate.reserve(stem + 8);
        for (;; ++next) {
            candidate.resize(stem);
            AppendNumber(candidate, next);
            if (known_.insert(candidate).second) break;
        }
        ++next;
        name = WStr(std::move(candidate));
    }

    void AddName(WStr& name) override { known_.insert(name.str()); }

    BOOL NameExists(const wchar_t* name) override { return name && known_.count(name) ? 1 : 0; }

private:
    // At least three digits: 7 -> "007", 1234 -> "1234". By hand: the
    // library's wide conversions go through a formatted print.
    static void AppendNumber(std::wstring& s, int n) {
        wchar_t digits[16];
        int count = 0;
        for (unsigned v = static_cast<unsigned>(n); v > 0 || count < 3; v /= 10)
            digits[count++] = static_cast<wchar_t>(L'0' + v % 10);
        while (count > 0) s += digits[--count];
    }

    std::unordered_set<std::wstring> known_;
    std::unordered_map<std::wstring, int> next_;
};

}  // namespace

INameMaker* NewUniqueNameMaker() { return new UniqueNameMaker(); }
