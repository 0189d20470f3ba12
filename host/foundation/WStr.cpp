#include "host/foundation/WStr.h"

#include <cstdarg>
#include <cwchar>
#include <vector>

void WStr::printf(const wchar_t* format, ...) {
    if (!format) {
        s_.clear();
        return;
    }
    // vswprintf reports only failure, not the needed size, so grow until it fits.
    std::vector<wchar_t> buffer(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0) {
            s_.assign(buffer.data(), static_cast<std::size_t>(n));
            return;
        }
        if (buffer.size() >= (std::size_t(1) << 20)) {  // a format that cannot be printed
            s_.clear();
            return;
        }
        buffer.resize(buffer.size() * 4);
    }
}
