/*
 * Reads a whole .res file into memory and walks its entries, bounds-checking each one before its
 * fields are decoded. Entries whose type and name are both numbers, with a nonzero type, are
 * appended to the caller's list with a copy of their data; others are skipped without an error. A
 * malformed entry stops the walk, leaving those already appended in the list.
 */
#include "resources/ModuleResources.h"

#include <cstdint>
#include <fstream>
#include <iterator>

namespace {

// Little-endian; the caller must make sure four bytes remain. The top byte is widened first so
// that shifting it cannot overflow a signed int.
std::uint32_t Dword(const std::vector<unsigned char>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
unsigned Word(const std::vector<unsigned char>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }

// A type or name field: 0xFFFF and a number, or a zero-terminated UTF-16
// name (answered as no number).
bool NameOrNumber(const std::vector<unsigned char>& b, std::size_t& at, std::size_t end, bool& numbered,
                  unsigned& number) {
    if (at + 2 > end) return false;
    if (Word(b, at) == 0xFFFF) {
        if (at + 4 > end) return false;
        numbered = true;
        number = Word(b, at + 2);
        at += 4;
        return true;
    }
    numbered = false;
    // Leaves the position just past the terminator, where the next field starts.
    for (; at + 2 <= end; at += 2)
        if (Word(b, at) == 0) {
            at += 2;
            return true;
        }
    return false;
}

}  // namespace

bool ReadResFile(const std::string& path, std::vector<RawResource>& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t at = 0;
    while (at < b.size()) {
        if (at + 8 > b.size()) {
            error = "short entry header";
            return false;
        }
        const std::size_t dataSize = Dword(b, at);
        const std::size_t headerSize = Dword(b, at + 4);
        const std::size_t headerEnd = at + headerSize;
        // Testing headerEnd first keeps the subtraction from wrapping below zero.
        if (headerSize < 8 || headerEnd > b.size() || dataSize > b.size() - headerEnd) {
            error = "entry out of the file";
            return false;
        }
        std::size_t field = at + 8;
        bool typeNumbered = false, nameNumbered = false;
        unsigned type = 0, id = 0;
        if (!NameOrNumber(b, field, headerEnd, typeNumbered, type) ||
            !NameOrNumber(b, field, headerEnd, nameNumbered, id)) {
            error = "bad type or name";
            return false;
        }
        // The first entry of a .res file is an empty one of type 0.
        if (typeNumbered && nameNumbered && type != 0)
            out.push_back({type, id,
                           std::vector<unsigned char>(b.begin() + static_cast<std::ptrdiff_t>(headerEnd),
                                                      b.begin() + static_cast<std::ptrdiff_t>(headerEnd + dataSize))});
        // Entries start on 4-byte boundaries: an end at 45 moves on to 48. Missing padding after
        // the last entry just ends the loop.
        at = (headerEnd + dataSize + 3) & ~static_cast<std::size_t>(3);
    }
    return true;
}
