#include "host/scene/INameMaker.h"

#include "host/foundation/PrefetchLine.h"

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using tavlo::PrefetchLine;

INameMaker::~INameMaker() = default;

void INameMaker::Prefetch(const wchar_t*) const {}

namespace {

class UniqueNameMaker final : public INameMaker {
public:
    void MakeUniqueName(WStr& name) override {
        const std::wstring_view given(name.str());
        // A name once known stays known: a run of requests for one name
        // (names that all clash) looks it up once.
        if (given != lastKnown_) {
            if (Remember(given)) return;
            lastKnown_.assign(given);
        }
        // The name without its trailing digits, then a number.
        std::size_t stem = given.size();
        while (stem > 0 && std::iswdigit(static_cast<wint_t>(given[stem - 1]))) --stem;
        candidate_.assign(given.substr(0, stem));
        // Numbers below the one kept per stem were handed out or seen
        // already, so the search resumes there instead of at 1.
        // A run of requests for one stem (names that all clash) finds its
        // number without hashing the stem again.
        if (!lastNext_ || candidate_ != lastStem_) {
            lastNext_ = &next_[candidate_];
            lastStem_ = candidate_;
        }
        int& next = *lastNext_;
        if (next < 1) next = 1;
        for (;; ++next) {
            candidate_.resize(stem);
            AppendNumber(candidate_, next);
            if (Remember(candidate_)) break;
        }
        ++next;
        name = candidate_.c_str();  // into the name's own storage
    }

    void AddName(WStr& name) override { Remember(name.str()); }

    BOOL NameExists(const wchar_t* name) override { return name && Known(name) ? 1 : 0; }

    void Prefetch(const wchar_t* name) const override {
        if (!name || slots_.empty()) return;
        PrefetchLine(&slots_[HashOf(name) & (slots_.size() - 1)]);
    }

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

    // The known names are a set in one array with open addressing (each
    // place keeps its name's hash): a maker fed a whole scene, or one that
    // hands out a name per extracted component, finds a name in one or two
    // cache lines rather than through a chain of set nodes.
    struct Slot {
        std::uint32_t hash;
        std::uint32_t length;
        const wchar_t* text;  // null: a free place
    };

    static std::uint32_t HashOf(std::wstring_view name) {
        return static_cast<std::uint32_t>(std::hash<std::wstring_view>()(name));
    }

    // The place of name, or the free place where it would go.
    std::size_t Find(std::wstring_view name, std::uint32_t hash) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            const Slot& s = slots_[at];
            if (!s.text) return at;
            if (s.hash == hash && std::wstring_view(s.text, s.length) == name) return at;
        }
    }

    bool Known(std::wstring_view name) const {
        return !slots_.empty() && slots_[Find(name, HashOf(name))].text != nullptr;
    }

    // At most half full: doubles, and the names move over.
    void Grow() {
        std::vector<Slot> grown(slots_.empty() ? 64 : 2 * slots_.size(), Slot{0, 0, nullptr});
        const std::size_t mask = grown.size() - 1;
        for (const Slot& s : slots_) {
            if (!s.text) continue;
            std::size_t at = s.hash & mask;
            while (grown[at].text) at = (at + 1) & mask;
            grown[at] = s;
        }
        slots_.swap(grown);
    }

    // Records name unless it is known; answers whether it was new.
    bool Remember(std::wstring_view name) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        const std::uint32_t hash = HashOf(name);
        const std::size_t at = Find(name, hash);
        if (slots_[at].text) return false;
        // An empty name keeps no text, but its place must not look free.
        const wchar_t* text = name.empty() ? L"" : Keep(name).data();
        slots_[at] = Slot{hash, static_cast<std::uint32_t>(name.size()), text};
        ++count_;
        return true;
    }

    // A copy of name in the maker's own blocks, which hold many names each:
    // a maker fed a whole scene makes a few allocations, not one per name.
    std::wstring_view Keep(std::wstring_view name) {
        if (name.size() > room_) {
            const std::size_t size = std::max(kBlock, name.size());
            blocks_.push_back(std::make_unique<wchar_t[]>(size));
            free_ = blocks_.back().get();
            room_ = size;
        }
        std::wstring_view kept(free_, name.size());
        std::wmemcpy(free_, name.data(), name.size());
        free_ += name.size();
        room_ -= name.size();
        return kept;
    }

    static constexpr std::size_t kBlock = 4096;
    std::vector<std::unique_ptr<wchar_t[]>> blocks_;
    wchar_t* free_ = nullptr;
    std::size_t room_ = 0;
    std::vector<Slot> slots_;  // the known names: views into blocks_
    std::size_t count_ = 0;
    std::unordered_map<std::wstring, int> next_;
    // The stem asked for last and its number in next_ (whose entries stay
    // where they are as it grows).
    std::wstring lastStem_;
    int* lastNext_ = nullptr;
    std::wstring lastKnown_;  // the name asked for last, known since
    std::wstring candidate_;  // kept, so that a request allocates nothing for it
};

}  // namespace

INameMaker* NewUniqueNameMaker() { return new UniqueNameMaker(); }
