// The host's formats inside a chunk: name tables (null names included), bit
// arrays and the shape base's own data, and their answers to damaged data.
#include "host/foundation/BitArray.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/foundation/NameTab.h"
#include "host/objects/Object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cwchar>
#include <vector>

namespace {

template <class T>
std::vector<unsigned char> SaveInChunk(const T& value) {
    ISave s;
    s.BeginChunk(1);
    // ASSERT macros need a function returning void, so the helpers here use EXPECT and carry on
    // after a failure.
    EXPECT_EQ(value.Save(&s), IO_OK);
    s.EndChunk();
    return s.Bytes();
}

template <class T>
IOResult LoadFromChunk(const std::vector<unsigned char>& bytes, T& value, WStr* message = nullptr) {
    ILoad l(bytes);
    EXPECT_EQ(l.OpenChunk(), IO_OK);
    const IOResult res = value.Load(&l);
    if (message) *message = l.ErrorMessage();
    return res;
}

void PutInt(std::vector<unsigned char>& bytes, std::size_t at, std::int32_t v) {
    // Writes the lowest byte first, and at() throws if the offset lies outside the bytes.
    for (int b = 0; b < 4; ++b) bytes.at(at + static_cast<std::size_t>(b)) = static_cast<unsigned char>(v >> (8 * b));
}

// A null name equals only another null name, not an empty one, and wcscmp is never handed a null.
bool SameName(const wchar_t* a, const wchar_t* b) { return a && b ? std::wcscmp(a, b) == 0 : a == b; }

}  // namespace

TEST(HostFormatsTest, NameTableRoundTripsNullEmptyAndWideNames) {
    NameTab names;
    names.AddName(L"Wheel");
    names.AddName(nullptr);
    names.AddName(L"");
    names.AddName(L"Sch\u00f6n \U0001F697");
    NameTab loaded;
    // The old entry must be replaced by loading: a count of 5 below would mean the names were
    // appended.
    loaded.AddName(L"old");
    ASSERT_EQ(LoadFromChunk(SaveInChunk(names), loaded), IO_OK);
    ASSERT_EQ(loaded.Count(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(SameName(loaded[i], names[i])) << i;
    EXPECT_EQ(loaded[1], nullptr);
    ASSERT_NE(loaded[2], nullptr);
    EXPECT_EQ(loaded[2][0], L'\0');
}

// A count or a length that the chunk cannot hold fails before allocating
// and leaves the table as it was.
TEST(HostFormatsTest, NameTableRejectsWhatItsChunkCannotHold) {
    NameTab names;
    names.AddName(L"abc");
    // The chunk header takes 6 bytes, so the name count is at byte 6, the first name's length at
    // byte 10 and its three 16-bit units follow. A length of 4 would need 8 bytes where only 6
    // remain.
    const std::vector<unsigned char> good = SaveInChunk(names);
    struct Case {
        const char* what;
        std::size_t at;
        std::int32_t value;
    } cases[] = {
        {"negative count", 6, -1},     {"absurd count", 6, 0x7FFFFFFF},
        {"count one too many", 6, 2},  {"name longer than the chunk", 10, 4},
        {"huge name", 10, 0x40000000}, {"length below -1", 10, -2},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bad = good;
        PutInt(bad, c.at, c.value);
        NameTab loaded;
        loaded.AddName(L"kept");
        WStr message;
        EXPECT_EQ(LoadFromChunk(bad, loaded, &message), IO_ERROR) << c.what;
        EXPECT_FALSE(message.isNull()) << c.what;
        ASSERT_EQ(loaded.Count(), 1) << c.what;
        EXPECT_TRUE(SameName(loaded[0], L"kept")) << c.what;
    }
}

TEST(HostFormatsTest, UnpairedSurrogatesFromAFileBecomeReplacementCharacters) {
    ISave s;
    s.BeginChunk(1);
    // The table is written by hand as one name of three units, since the bad units have to reach
    // the loader unchanged.
    const std::int32_t header[2] = {1, 3};
    const std::uint16_t units[3] = {0x0041, 0xDC01, 0xD800};  // 'A', a lone low and a lone high surrogate
    unsigned long n = 0;
    s.Write(header, sizeof header, &n);
    s.Write(units, sizeof units, &n);
    s.EndChunk();
    NameTab loaded;
    ASSERT_EQ(LoadFromChunk(s.Bytes(), loaded), IO_OK);
    EXPECT_TRUE(SameName(loaded[0], L"A\uFFFD\uFFFD"));
}

TEST(HostFormatsTest, BitArrayRoundTripsEverySize) {
    // The sizes fall on and around multiples of 32, where the stored bits begin another word.
    for (int size : {0, 1, 31, 32, 33, 63, 64, 65, 130}) {
        BitArray bits(size);
        for (int i = 0; i < size; i += 3) bits.Set(i);
        // For size 33 the loop stops at bit 30, so this sets bit 32, the only one in the second
        // word.
        if (size > 0) bits.Set(size - 1);
        BitArray loaded(7);
        // Starting with another size and every bit set shows up any old bit that survives the
        // load.
        loaded.SetAll();
        ASSERT_EQ(LoadFromChunk(SaveInChunk(bits), loaded), IO_OK) << size;
        EXPECT_EQ(loaded.GetSize(), size);
        EXPECT_TRUE(loaded == bits) << size;
    }
}

TEST(HostFormatsTest, BitArrayRejectsASizeItsChunkCannotHold) {
    BitArray bits(40);
    bits.Set(3);
    const std::vector<unsigned char> good = SaveInChunk(bits);
    // Forty bits fill two 32-bit words, which have room for 64; 65 is the first size to need a
    // third.
    for (std::int32_t size : {-1, 65, 0x7FFFFFFF}) {
        std::vector<unsigned char> bad = good;
        PutInt(bad, 6, size);
        BitArray loaded(5);
        loaded.Set(2);
        WStr message;
        EXPECT_EQ(LoadFromChunk(bad, loaded, &message), IO_ERROR) << size;
        EXPECT_FALSE(message.isNull());
        EXPECT_EQ(loaded.GetSize(), 5);
        EXPECT_TRUE(loaded[2]);
    }
    // Bits set past the size in the file mean nothing.
    std::vector<unsigned char> padded = good;
    PutInt(padded, 6, 4);
    // What remains is the header, the size and a single word, so the chunk length becomes 4 + 4 =
    // 8. Of the eight bits set in 0xFF, only bits 0 to 3 lie below the size of 4.
    padded.resize(6 + 4 + 4);
    padded[2] = 8;
    padded[10] = 0xFF;
    BitArray loaded;
    ASSERT_EQ(LoadFromChunk(padded, loaded), IO_OK);
    EXPECT_EQ(loaded.NumberSet(), 4);
}

// The shape base reads its own chunk and leaves what follows to its caller.
TEST(HostFormatsTest, ShapeBaseDataStopsAtTheNextChunk) {
    ShapeObject shape;
    shape.SetGenUVs(true);
    ISave s;
    s.BeginChunk(1);
    ASSERT_EQ(shape.Save(&s), IO_OK);
    // This empty chunk is a sibling of the shape's own one, both inside chunk 1, and stands for
    // data that belongs to the caller.
    s.BeginChunk(0x457);
    s.EndChunk();
    s.EndChunk();

    ShapeObject loaded;
    ILoad l(s.Data(), s.Size());
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    ASSERT_EQ(loaded.Load(&l), IO_OK);
    EXPECT_TRUE(loaded.GetGenUVs());
    EXPECT_EQ(l.PeekNextChunkID(), 0x457);
    // Nothing of its own left: nothing read, success.
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    EXPECT_EQ(loaded.Load(&l), IO_OK);

    // A cut-off flags word fails.
    std::vector<unsigned char> bytes = s.Bytes();
    // The outer header fills bytes 0 to 5 and the base chunk's ID bytes 6 and 7, so its length
    // starts at byte 8. Two bytes are too few for the flags word.
    bytes[8] = 2;  // the base chunk's length
    ILoad cut(bytes);
    ASSERT_EQ(cut.OpenChunk(), IO_OK);
    EXPECT_EQ(loaded.Load(&cut), IO_ERROR);
}
