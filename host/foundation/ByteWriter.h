// ByteWriter: collects plain values as raw bytes in the machine's order
// (little-endian), for an object to write as one chunk.
#pragma once

#include <cstring>
#include <type_traits>
#include <vector>

namespace tavlo {

class ByteWriter {
public:
    template <class T>
    void Put(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "plain values only");
        const std::size_t at = bytes_.size();
        bytes_.resize(at + sizeof value);
        std::memcpy(bytes_.data() + at, &value, sizeof value);
    }
    const unsigned char* Data() const { return bytes_.data(); }
    unsigned long Size() const { return static_cast<unsigned long>(bytes_.size()); }

private:
    std::vector<unsigned char> bytes_;
};

}  // namespace tavlo
