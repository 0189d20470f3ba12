// Symbol visibility of the composite library: what plug-ins link against is
// marked COMPOSITE_API, everything else stays inside the library.
#pragma once

#if defined(_WIN32)
#if defined(TAVLO_COMPOSITE_BUILD)
#define COMPOSITE_API __declspec(dllexport)
#else
#define COMPOSITE_API __declspec(dllimport)
#endif
#else
#define COMPOSITE_API __attribute__((visibility("default")))
#endif
