// ISave and ILoad: nested chunks, their headers, and every way a stream can
// be cut short or damaged.
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

IOResult WriteInt(ISave& s, std::int32_t v) {
    unsigned long n = 0;
    return s.Write(&v, sizeof v, &n);
}

std::int32_t ReadInt(ILoad& l, IOResult* res = nullptr) {
    std::int32_t v = 0;
    unsigned long n = 0;
    const IOResult r = l.Read(&v, sizeof v, &n);
    if (res) *res = r;
    return v;
}

// Chunk 1 { int 11, chunk 2 { int 22 }, chunk 3 {} }, chunk 4 { int 44 }
std::vector<unsigned char> Nested() {
    ISave s;
    s.BeginChunk(1);
    WriteInt(s, 11);
    s.BeginChunk(2);
    WriteInt(s, 22);
    s.EndChunk();
    s.BeginChunk(3);
    s.EndChunk();
    s.EndChunk();
    s.BeginChunk(4);
    WriteInt(s, 44);
    s.EndChunk();
    return s.Bytes();
}

}  // namespace

// The header is the 16-bit id and the 32-bit payload length, little-endian.
TEST(ChunkStreamTest, HeaderLayout) {
    ISave s;
    s.BeginChunk(0x1234);
    unsigned long n = 0;
    const unsigned char payload[3] = {7, 8, 9};
    EXPECT_EQ(s.Write(payload, 3, &n), IO_OK);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(s.EndChunk(), IO_OK);
    const std::vector<unsigned char> expected = {0x34, 0x12, 3, 0, 0, 0, 7, 8, 9};
    EXPECT_EQ(s.Bytes(), expected);
}

TEST(ChunkStreamTest, NestedChunksReadBackWithIdsPeekAndClose) {
    const std::vector<unsigned char> bytes = Nested();
    ILoad l(bytes);
    EXPECT_EQ(l.CurChunkID(), 0);
    EXPECT_EQ(l.PeekNextChunkID(), 1);
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    EXPECT_EQ(l.CurChunkID(), 1);
    EXPECT_EQ(ReadInt(l), 11);
    // Peeking does not open.
    EXPECT_EQ(l.PeekNextChunkID(), 2);
    EXPECT_EQ(l.PeekNextChunkID(), 2);
    EXPECT_EQ(l.CurChunkID(), 1);
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    EXPECT_EQ(l.CurChunkID(), 2);
    EXPECT_EQ(l.RemainingInChunk(), 4u);
    // Closing skips what was not read.
    EXPECT_EQ(l.CloseChunk(), IO_OK);
    EXPECT_EQ(l.CurChunkID(), 1);
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    EXPECT_EQ(l.CurChunkID(), 3);
    EXPECT_EQ(l.OpenChunk(), IO_END);  // an empty chunk holds no chunk
    EXPECT_EQ(l.CloseChunk(), IO_OK);
    EXPECT_EQ(l.PeekNextChunkID(), 0);
    EXPECT_EQ(l.OpenChunk(), IO_END);
    EXPECT_EQ(l.CloseChunk(), IO_OK);
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    EXPECT_EQ(l.CurChunkID(), 4);
    EXPECT_EQ(ReadInt(l), 44);
    EXPECT_EQ(l.CloseChunk(), IO_OK);
    EXPECT_EQ(l.OpenChunk(), IO_END);
    EXPECT_TRUE(l.ErrorMessage().isNull());
}

TEST(ChunkStreamTest, ReadPastTheChunkReadsWhatThereIsAndFails) {
    const std::vector<unsigned char> bytes = Nested();
    ILoad l(bytes);
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    EXPECT_EQ(ReadInt(l), 11);
    ASSERT_EQ(l.OpenChunk(), IO_OK);  // chunk 2: 4 bytes
    // Skipping past the chunk fails and moves nothing.
    EXPECT_EQ(l.Skip(5), IO_ERROR);
    EXPECT_EQ(l.RemainingInChunk(), 4u);
    EXPECT_EQ(l.Skip(0), IO_OK);
    unsigned char buf[8] = {};
    unsigned long n = 99;
    EXPECT_EQ(l.Read(buf, 8, &n), IO_ERROR);
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(buf[0], 22);
    EXPECT_FALSE(l.ErrorMessage().isNull());
    // The enclosing chunk is still intact.
    EXPECT_EQ(l.CloseChunk(), IO_OK);
    EXPECT_EQ(l.CurChunkID(), 1);
}

// Reads the stream of Nested() as its reader would; answers IO_END when all
// of it was read.
IOResult Walk(ILoad& l) {
    IOResult res;
    while ((res = l.OpenChunk()) == IO_OK) {
        const USHORT id = l.CurChunkID();
        if (id != 3) ReadInt(l, &res);
        if (res == IO_OK && id == 1) {
            res = Walk(l);
            if (res == IO_END) res = IO_OK;
        }
        if (res != IO_OK) return res;
        if ((res = l.CloseChunk()) != IO_OK) return res;
    }
    return res;
}

// Every prefix of a valid stream fails cleanly; nothing reads beyond it (the
// sanitizer build watches each copy).
TEST(ChunkStreamTest, EveryTruncationFailsCleanly) {
    const std::vector<unsigned char> bytes = Nested();
    const std::size_t firstChunkEnd = 26;  // a cut there is a shorter stream of whole chunks
    for (std::size_t size = 1; size < bytes.size(); ++size) {
        if (size == firstChunkEnd) continue;
        std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + static_cast<long>(size));
        ILoad l(cut.data(), cut.size());
        EXPECT_EQ(Walk(l), IO_ERROR) << "size " << size;
        EXPECT_FALSE(l.ErrorMessage().isNull()) << "size " << size;
    }
    ILoad whole(bytes);
    EXPECT_EQ(Walk(whole), IO_END);
}

TEST(ChunkStreamTest, ALengthPastTheEnclosingChunkFails) {
    std::vector<unsigned char> bytes = Nested();
    bytes[12 + 1] = 0xFF;  // chunk 2's length now reaches past chunk 1
    ILoad l(bytes);
    ASSERT_EQ(l.OpenChunk(), IO_OK);
    ReadInt(l);
    EXPECT_EQ(l.OpenChunk(), IO_ERROR);
    EXPECT_EQ(l.CurChunkID(), 1);
    EXPECT_EQ(l.PeekNextChunkID(), 2);
}

TEST(ChunkStreamTest, MisuseFails) {
    ISave s;
    EXPECT_EQ(WriteInt(s, 1), IO_ERROR);  // outside every chunk
    EXPECT_EQ(s.EndChunk(), IO_ERROR);
    EXPECT_FALSE(s.ErrorMessage().isNull());
    EXPECT_TRUE(s.Bytes().empty());
    s.BeginChunk(9);
    EXPECT_EQ(s.WriteFile("/nonexistent-dir/x"), IO_ERROR);

    const std::vector<unsigned char> bytes = Nested();
    ILoad l(bytes);
    unsigned char b = 0;
    unsigned long n = 0;
    EXPECT_EQ(l.Read(&b, 1, &n), IO_ERROR);
    EXPECT_EQ(l.Skip(1), IO_ERROR);
    EXPECT_EQ(l.CloseChunk(), IO_ERROR);
    ILoad empty(nullptr, 10);
    EXPECT_EQ(empty.OpenChunk(), IO_END);
}

// A full volume: the write that does not fit fails, with nothing of it written.
TEST(ChunkStreamTest, WritesPastTheLimitFail) {
    ISave s;
    s.SetLimit(12);
    s.BeginChunk(1);
    EXPECT_EQ(WriteInt(s, 1), IO_OK);
    unsigned long n = 7;
    const std::int32_t v = 2;
    EXPECT_EQ(s.Write(&v, sizeof v, &n), IO_ERROR);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(s.Bytes().size(), 10u);
    EXPECT_EQ(s.ErrorMessage(), WStr(L"the volume is full"));
}

TEST(ChunkStreamTest, ObsoleteMarkAndFirstMessageWin) {
    const std::vector<unsigned char> bytes = Nested();
    ILoad l(bytes);
    EXPECT_FALSE(l.Obsolete());
    l.SetObsolete();
    EXPECT_TRUE(l.Obsolete());
    EXPECT_EQ(l.Fail(WStr(L"first")), IO_ERROR);
    l.Fail(WStr(L"second"));
    EXPECT_EQ(l.ErrorMessage(), WStr(L"first"));
}
