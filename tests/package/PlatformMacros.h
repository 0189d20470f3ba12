// What a plug-in's own includes may have defined before the library's
// headers come in: the platform's header, and its function-like min and max
// macros, which the host's own compiler's <windows.h> defines in C++ unless
// NOMINMAX is defined. The cross compiler's header defines them in C only
// (and its C++ library defines NOMINMAX), so they are defined here as that
// header does. The standard headers come first: those of the GNU C++
// library cannot take the macros, while the library's headers must.
#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

#ifndef max
#define max(a, b) (((a) > (b)) ? (a) : (b))
#endif
#ifndef min
#define min(a, b) (((a) < (b)) ? (a) : (b))
#endif
