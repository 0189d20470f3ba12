/// @file
/// @ingroup export
/// Symbol visibility of the composite library: what plug-ins link against is
/// marked COMPOSITE_API, everything else stays inside the library. A program
/// that takes the library's objects into itself (the tests) links them
/// directly, with TAVLO_COMPOSITE_LINKED_IN.
#pragma once

#if defined(_WIN32)
#if defined(TAVLO_COMPOSITE_BUILD)
#define COMPOSITE_API __declspec(dllexport)
#elif defined(TAVLO_COMPOSITE_LINKED_IN)
#define COMPOSITE_API
#else
#define COMPOSITE_API __declspec(dllimport)
#endif
#else
/// Marks a class or function that the composite library exports. A plug-in
/// builds with neither TAVLO_COMPOSITE_BUILD nor TAVLO_COMPOSITE_LINKED_IN,
/// so that on Windows it imports them from the DLL.
#define COMPOSITE_API __attribute__((visibility("default")))
#endif
