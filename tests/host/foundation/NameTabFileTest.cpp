// The name table in a file, against an encoder and a decoder written out
// plainly here: names of every length around the steps the table converts
// in, set one by one, copied or loaded; odd units at every place of a text;
// texts that end where the chunk and the stream end; chunks far larger than
// their table; and failures deep in a table, which keep the table as it was.
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/foundation/NameTab.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

namespace {

using Name = std::optional<std::wstring>;
using Units = std::vector<std::uint16_t>;

void PutInt(std::vector<unsigned char>& out, std::int32_t v) {
    for (int b = 0; b < 4; ++b) out.push_back(static_cast<unsigned char>(static_cast<std::uint32_t>(v) >> (8 * b)));
}

void PutUnits(std::vector<unsigned char>& out, const Units& units) {
    for (std::uint16_t u : units) {
        out.push_back(static_cast<unsigned char>(u));
        out.push_back(static_cast<unsigned char>(u >> 8));
    }
}

// A text as the table holds it: UTF-16 units where wchar_t is 2 bytes wide
// (a character past U+FFFF a surrogate pair), one wchar_t a character
// otherwise.
constexpr bool kUtf16Text = sizeof(wchar_t) == 2;

std::wstring Text(const std::u32string& chars) {
    std::wstring text;
    for (char32_t c : chars) {
        if (kUtf16Text && c >= 0x10000 && c <= 0x10FFFF) {
            text.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
            text.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            text.push_back(static_cast<wchar_t>(c));
        }
    }
    return text;
}

Units Utf16(const std::wstring& text) {
    Units units;
    for (wchar_t w : text) {
        const auto c = static_cast<std::uint32_t>(w) & (kUtf16Text ? 0xFFFFu : 0xFFFFFFFFu);
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(c > 0x10FFFF ? 0xFFFD : c));
        }
    }
    return units;
}

// What a text read from a file becomes: up to its first null, pairs joined,
// lone surrogates replaced.
std::wstring Decode(const Units& units) {
    std::u32string chars;
    for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
        const std::uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            chars.push_back(static_cast<char32_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00u)));
            ++i;
        } else {
            chars.push_back(static_cast<char32_t>(u >= 0xD800 && u < 0xE000 ? 0xFFFD : u));
        }
    }
    return Text(chars);
}

// The table's bytes: the count, then each entry's length in units (-1 for
// a null entry) and its units.
std::vector<unsigned char> TableBytes(const std::vector<std::optional<Units>>& entries) {
    std::vector<unsigned char> out;
    PutInt(out, static_cast<std::int32_t>(entries.size()));
    for (const auto& e : entries) {
        PutInt(out, e ? static_cast<std::int32_t>(e->size()) : -1);
        if (e) PutUnits(out, *e);
    }
    return out;
}

std::vector<unsigned char> TableBytes(const std::vector<Name>& names) {
    std::vector<std::optional<Units>> entries;
    for (const Name& n : names) entries.push_back(n ? std::optional<Units>(Utf16(*n)) : std::nullopt);
    return TableBytes(entries);
}

// payload inside chunk 1, and nothing after it: the stream's last byte is
// the last byte of its storage.
std::vector<unsigned char> InChunk(const std::vector<unsigned char>& payload) {
    std::vector<unsigned char> out = {1, 0};
    PutInt(out, static_cast<std::int32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    out.shrink_to_fit();
    return out;
}

std::vector<unsigned char> SaveTable(const NameTab& names) {
    ISave s;
    s.BeginChunk(1);
    EXPECT_EQ(names.Save(&s), IO_OK);
    EXPECT_EQ(s.EndChunk(), IO_OK);
    return s.Bytes();
}

IOResult LoadTable(const std::vector<unsigned char>& bytes, NameTab& names, WStr* message = nullptr) {
    ILoad l(bytes);
    EXPECT_EQ(l.OpenChunk(), IO_OK);
    const IOResult res = names.Load(&l);
    if (message) *message = l.ErrorMessage();
    return res;
}

void ExpectNames(const NameTab& table, const std::vector<Name>& names, const std::string& what) {
    ASSERT_EQ(table.Count(), static_cast<int>(names.size())) << what;
    for (int i = 0; i < table.Count(); ++i) {
        const Name& n = names[static_cast<std::size_t>(i)];
        if (!n) {
            EXPECT_EQ(table[i], nullptr) << what << ", entry " << i;
        } else {
            ASSERT_NE(table[i], nullptr) << what << ", entry " << i;
            EXPECT_EQ(std::wstring(table[i]), *n) << what << ", entry " << i;
        }
    }
}

std::wstring Repeat(const std::wstring& piece, std::size_t chars) {
    std::wstring text;
    while (text.size() < chars) text += piece;
    text.resize(chars);
    // Not half a pair at the end where wchar_t holds UTF-16.
    if (kUtf16Text && chars > 0 && (static_cast<std::uint32_t>(text.back()) & 0xFC00) == 0xD800) text.back() = L'h';
    return text;
}

// Names of 0 to 40 characters, of each kind, with null entries between and
// a few long enough to be allocated on their own.
std::vector<Name> MixedNames() {
    std::vector<Name> names;
    // The last kind: a value past the last code point where wchar_t can
    // hold one (it saves as U+FFFD), the last code point where it holds UTF-16.
    const std::wstring kinds[] = {
        L"Part 0123456789abcdefghijklmnopqrstuvwxyz", L"\u00e9\u4e2d\uffff\u0001", Text(U"a\U0001F697b"),
        kUtf16Text ? Text(U"\U0010FFFFx") : std::wstring(1, static_cast<wchar_t>(0x110000)) + L"x"};
    for (std::size_t chars = 0; chars <= 40; ++chars)
        for (const std::wstring& kind : kinds) {
            names.emplace_back(Repeat(kind, chars));
            if (chars % 7 == 3) names.emplace_back(std::nullopt);
        }
    names.emplace_back(Repeat(L"long name ", 20000));
    // Allocated to their exact length: a conversion step that reads past a
    // text's end is out of bounds here.
    for (std::size_t extra = 0; extra < 16; ++extra) names.emplace_back(Repeat(L"own ", 16400 + extra));
    names.emplace_back(Repeat(Text(U"\U00010400 "), 17001));
    names.emplace_back(std::nullopt);
    return names;
}

}  // namespace

// However the table holds its names (set one by one, copied into one block,
// loaded), it saves the same bytes, those of the plain encoder, and they
// load back to the names; the stream goes on right after the table.
TEST(NameTabFileTest, EveryKindAndLengthOfNameSavesAsUtf16AndLoadsBack) {
    const std::vector<Name> names = MixedNames();
    std::vector<Name> expected;  // what the names become in a file
    for (const Name& n : names) expected.push_back(n ? Name(Decode(Utf16(*n))) : std::nullopt);
    const std::vector<unsigned char> table = TableBytes(names);

    NameTab oneByOne;
    for (const Name& n : names) oneByOne.AddName(n ? n->c_str() : nullptr);
    const NameTab copied(oneByOne);
    NameTab loaded;
    ASSERT_EQ(LoadTable(InChunk(table), loaded), IO_OK);
    ExpectNames(loaded, expected, "loaded");

    const std::pair<const char*, const NameTab*> tables[] = {
        {"set one by one", &oneByOne}, {"copied", &copied}, {"loaded", &loaded}};
    for (const auto& [what, t] : tables) {
        ISave s;
        s.BeginChunk(1);
        ASSERT_EQ(t->Save(&s), IO_OK) << what;
        const std::uint32_t after = 0xA5A5A5A5;
        unsigned long n = 0;
        ASSERT_EQ(s.Write(&after, sizeof after, &n), IO_OK) << what;
        ASSERT_EQ(s.EndChunk(), IO_OK) << what;
        std::vector<unsigned char> payload = table;
        PutInt(payload, static_cast<std::int32_t>(after));
        EXPECT_EQ(s.Bytes(), InChunk(payload)) << what;
    }
    NameTab again;
    ASSERT_EQ(LoadTable(SaveTable(loaded), again), IO_OK);
    ExpectNames(again, expected, "loaded twice");
}

// An odd unit (a null, a lone surrogate of either half, a pair) at every
// place of texts around the step sizes, with texts of every kind around
// them; each loads as the plain decoder reads it.
TEST(NameTabFileTest, OddUnitsAnywhereInATextLoadAsDecoded) {
    const Units odd[] = {{0x0000}, {0xD800}, {0xDC00}, {0xDBFF}, {0xDFFF}, {0xD83D, 0xDE97}, {0xFFFF}};
    for (std::size_t units : {1u, 2u, 7u, 8u, 9u, 15u, 16u, 17u, 31u, 32u, 33u, 48u}) {
        for (std::size_t at = 0; at < units; ++at) {
            for (const Units& o : odd) {
                if (at + o.size() > units) continue;
                Units text(units, 'q');
                std::copy(o.begin(), o.end(), text.begin() + static_cast<std::ptrdiff_t>(at));
                // Behind it: a length full of zero bytes and units that are
                // not plain, which the steps read past the text.
                const std::vector<std::optional<Units>> entries = {
                    Units{'a', 'b'}, text, Units{0xD800, 0x0000, 0xDC00}, std::nullopt, Units{}, text};
                NameTab loaded;
                const std::string what =
                    std::to_string(units) + " units, odd unit " + std::to_string(o[0]) + " at " + std::to_string(at);
                ASSERT_EQ(LoadTable(InChunk(TableBytes(entries)), loaded), IO_OK) << what;
                std::vector<Name> expected;
                for (const auto& e : entries) expected.push_back(e ? Name(Decode(*e)) : std::nullopt);
                ExpectNames(loaded, expected, what);
            }
        }
    }
}

// The last text of a chunk ends where the stream's storage ends: the steps
// must not read past it (the sanitizer build checks). Every length around
// the steps, plain and not, after a null entry or a plain one.
TEST(NameTabFileTest, TextsEndingWhereTheStreamEndsLoad) {
    for (std::size_t units = 0; units <= 40; ++units) {
        for (bool plain : {true, false}) {
            for (bool afterNull : {true, false}) {
                Units text(units, 'z');
                if (!plain && units > 0) text[units / 2] = 0xDE00;
                std::vector<std::optional<Units>> entries = {Units{'x'}};
                if (afterNull) entries.emplace_back(std::nullopt);
                entries.emplace_back(text);
                NameTab loaded;
                const std::string what = std::to_string(units) + (plain ? " plain" : " odd") + " units";
                ASSERT_EQ(LoadTable(InChunk(TableBytes(entries)), loaded), IO_OK) << what;
                ASSERT_NE(loaded[loaded.Count() - 1], nullptr) << what;
                EXPECT_EQ(std::wstring(loaded[loaded.Count() - 1]), Decode(text)) << what;
            }
        }
    }
}

// The chunk holds far more than the table: data after it, or entries that
// are almost all null. The names load, the stream stands right after the
// table, and the table works on as any other (renamed, looked up, copied).
TEST(NameTabFileTest, AChunkFarLargerThanItsNamesLoadsThem) {
    struct Case {
        const char* what;
        std::vector<Name> names;
        std::size_t after;  // bytes of other data after the table, in its chunk
    };
    std::vector<Name> sparse(20000);
    sparse[3] = L"three";
    sparse[19999] = L"last \U0001F697";
    const Case cases[] = {
        {"a table of two names, 1 MB after it", {Name(L"Wheel"), Name(L"Door")}, 1 << 20},
        {"20000 entries, two of them names", sparse, 0},
        {"an empty table, 64 KB after it", {}, 1 << 16},
        {"an empty table", {}, 0},
        {"only null entries", std::vector<Name>(5000), 0},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> payload = TableBytes(c.names);
        for (std::size_t i = 0; i < c.after; ++i) payload.push_back(static_cast<unsigned char>(i * 7));
        const std::vector<unsigned char> bytes = InChunk(payload);
        NameTab loaded;
        loaded.AddName(L"before");
        ILoad l(bytes);
        ASSERT_EQ(l.OpenChunk(), IO_OK);
        ASSERT_EQ(loaded.Load(&l), IO_OK) << c.what;
        EXPECT_EQ(l.RemainingInChunk(), c.after) << c.what;
        ExpectNames(loaded, c.names, c.what);

        std::vector<Name> renamed = c.names;
        for (std::size_t i = 0; i < renamed.size(); i += 997) {
            renamed[i] = L"renamed " + std::to_wstring(i);
            loaded.SetName(static_cast<int>(i), renamed[i]->c_str());
        }
        loaded.AddName(L"added");
        renamed.emplace_back(L"added");
        ExpectNames(loaded, renamed, std::string(c.what) + ", renamed");
        EXPECT_EQ(loaded.FindName(L"added"), loaded.Count() - 1) << c.what;
        ExpectNames(NameTab(loaded), renamed, std::string(c.what) + ", copied");
        NameTab saved;
        ASSERT_EQ(LoadTable(SaveTable(loaded), saved), IO_OK) << c.what;
        ExpectNames(saved, renamed, std::string(c.what) + ", saved and loaded");
    }
}

// A failure anywhere in the pass, the last entry included, frees what the
// load made and leaves the table as it was, its look ups too.
TEST(NameTabFileTest, AFailureDeepInATableLeavesTheTableAsItWas) {
    std::vector<std::optional<Units>> entries;
    for (int i = 0; i < 3000; ++i) entries.push_back(Utf16(L"Part " + std::to_wstring(i)));
    const std::vector<unsigned char> good = TableBytes(entries);
    const std::size_t lastLength = good.size() - 4 - 2 * entries.back()->size();
    struct Case {
        const char* what;
        std::vector<unsigned char> payload;
    };
    std::vector<Case> cases;
    {
        std::vector<unsigned char> p = good;
        p.resize(p.size() - 1);
        cases.push_back({"the last text one byte short", p});
    }
    {
        std::vector<unsigned char> p = good;
        p.resize(lastLength + 2);
        cases.push_back({"the last length cut off", p});
    }
    {
        std::vector<unsigned char> p = good;
        p[lastLength] = 0xFE;  // -2
        p[lastLength + 1] = p[lastLength + 2] = p[lastLength + 3] = 0xFF;
        cases.push_back({"the last length below -1", p});
    }
    {
        std::vector<unsigned char> p = good;
        PutInt(p, 1);
        p[0] = static_cast<unsigned char>(p[0] + 1);  // one entry more than there is
        cases.push_back({"one entry more, its text missing", p});
    }
    for (const Case& c : cases) {
        NameTab table;
        table.AddName(L"kept");
        table.AddName(nullptr);
        NameTab copy(table);
        copy.SetName(1, L"set after the copy");
        ASSERT_EQ(copy.FindName(L"kept"), 0);
        WStr message;
        EXPECT_EQ(LoadTable(InChunk(c.payload), copy, &message), IO_ERROR) << c.what;
        EXPECT_FALSE(message.isNull()) << c.what;
        ExpectNames(copy, {Name(L"kept"), Name(L"set after the copy")}, c.what);
        EXPECT_EQ(copy.FindName(L"set after the copy"), 1) << c.what;
        EXPECT_EQ(copy.FindName(L"Part 1"), -1) << c.what;
    }
}

// The table's slack past its bytes does not count against the stream's
// limit: a table that just fits is written.
TEST(NameTabFileTest, ATableThatJustFitsTheLimitIsWritten) {
    NameTab names;
    names.AddName(L"Wheel");
    names.AddName(L"");
    const std::size_t size = 6 + 4 + (4 + 10) + 4;
    for (std::size_t limit : {size, size - 1}) {
        ISave s;
        s.SetLimit(limit);
        s.BeginChunk(1);
        EXPECT_EQ(names.Save(&s), limit == size ? IO_OK : IO_ERROR) << limit;
        EXPECT_EQ(s.EndChunk(), IO_OK);
        EXPECT_EQ(s.Size(), limit == size ? size : 6) << limit;
    }
}

// One file, the same names on every platform: a table with astral
// characters and lone surrogates of either half (alone, at the end, in the
// wrong order), stored here byte for byte. The pairs load to the same
// characters (one wchar_t, or a pair where wchar_t holds UTF-16), every lone
// surrogate to U+FFFD, and saving gives the file's pairs back unchanged.
TEST(NameTabFileTest, AFileLoadsToTheSameNamesOnEveryPlatform) {
    const std::vector<unsigned char> table = {0x06, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x41, 0x00, 0x3D, 0xD8,
                                              0x00, 0xDE, 0x42, 0x00, 0x03, 0x00, 0x00, 0x00, 0x78, 0x00, 0x00, 0xD8,
                                              0x79, 0x00, 0x02, 0x00, 0x00, 0x00, 0x7A, 0x00, 0x00, 0xDC, 0x02, 0x00,
                                              0x00, 0x00, 0x00, 0xDE, 0x3D, 0xD8, 0x01, 0x00, 0x00, 0x00, 0x3D, 0xD8,
                                              0x04, 0x00, 0x00, 0x00, 0x01, 0xD8, 0x00, 0xDC, 0xFF, 0xDB, 0xFF, 0xDF};
    const std::u32string names[] = {U"A\U0001F600B", U"x\uFFFDy", U"z\uFFFD",
                                    U"\uFFFD\uFFFD", U"\uFFFD",   U"\U00010400\U0010FFFF"};
    const std::vector<std::optional<Units>> saved = {Units{0x41, 0xD83D, 0xDE00, 0x42},
                                                     Units{0x78, 0xFFFD, 0x79},
                                                     Units{0x7A, 0xFFFD},
                                                     Units{0xFFFD, 0xFFFD},
                                                     Units{0xFFFD},
                                                     Units{0xD801, 0xDC00, 0xDBFF, 0xDFFF}};
    NameTab loaded;
    ASSERT_EQ(LoadTable(InChunk(table), loaded), IO_OK);
    ASSERT_EQ(loaded.Count(), 6);
    for (int i = 0; i < 6; ++i) {
        ASSERT_NE(loaded[i], nullptr) << "name " << i;
        EXPECT_EQ(std::wstring(loaded[i]), Text(names[i])) << "name " << i;
    }
    EXPECT_EQ(SaveTable(loaded), InChunk(TableBytes(saved)));
    // Names made in memory from the same characters save the same bytes.
    NameTab made;
    for (const std::u32string& n : names) made.AddName(Text(n).c_str());
    EXPECT_EQ(SaveTable(made), InChunk(TableBytes(saved)));
}
