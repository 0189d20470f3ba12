// PrefetchLine: a hint that the memory at p is read soon, for walks over
// many objects that ask ahead for what they touch next. A compiler without
// the hint gets nothing, which changes no result.
#pragma once

namespace tavlo {

inline void PrefetchLine(const void* p) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(p);
#else
    static_cast<void>(p);
#endif
}

}  // namespace tavlo
