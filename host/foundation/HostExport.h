// Symbol visibility of the host layer. The host layer is one shared library, so a
// process has one undo hold and one of every host registry; everything a plug-in
// calls is marked with HOST_API and the rest stays hidden.
#pragma once

#if defined(_WIN32)
#if defined(TAVLO_HOST_BUILD)
#define HOST_API __declspec(dllexport)
#else
#define HOST_API __declspec(dllimport)
#endif
#else
#define HOST_API __attribute__((visibility("default")))
#endif
