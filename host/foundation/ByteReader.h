// ByteReader: reads plain values back from the bytes a ByteWriter collected,
// in place (the bytes must outlive the reader). Every read is checked against
// the end: a read past it fails and leaves the value alone, and every later
// read fails too.
#pragma once

#include "host/foundation/ILoad.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace tavlo {

class ByteReader {
public:
    ByteReader(const unsigned char* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

    template <class T>
    bool Get(T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        if (failed_ || Remaining() < sizeof value) {
            failed_ = true;
            return false;
        }
        std::memcpy(&value, data_ + pos_, sizeof value);
        pos_ += sizeof value;
        return true;
    }
    // A count read from the data is plausible only when each of its entries,
    // at least entrySize bytes, still fits in what is left.
    bool Fits(long long count, std::size_t entrySize) const {
        return count >= 0 && static_cast<unsigned long long>(count) <= Remaining() / entrySize;
    }
    std::size_t Remaining() const { return size_ - pos_; }
    bool Failed() const { return failed_; }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

// Loads an object's data: for every chunk at this level whose id is id, its
// bytes are given to parse, which answers false for data it cannot take;
// other chunks are skipped. A failed parse fails the load with message.
template <class Parse>
IOResult LoadChunks(ILoad& iload, USHORT id, const wchar_t* message, Parse parse) {
    while (iload.PeekNextChunkID() != 0) {
        IOResult res = iload.OpenChunk();
        if (res != IO_OK) return res;
        if (iload.CurChunkID() == id) {
            // Read in place; closing the chunk moves past it.
            ByteReader reader(iload.Unread(), iload.RemainingInChunk());
            if (!parse(reader) || reader.Failed()) res = iload.Fail(WStr(message));
        }
        const IOResult closed = iload.CloseChunk();
        if (res != IO_OK) return res;
        if (closed != IO_OK) return closed;
    }
    return IO_OK;
}

}  // namespace tavlo
