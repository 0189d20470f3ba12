// A plug-in that includes <windows.h> first, without NOMINMAX, as most do:
// the platform's min and max macros are defined when the library's headers
// come in.
#include "PlatformMacros.h"

#include "WindowsPlugin.h"

#ifndef min
#error "the library's headers took the plug-in's min macro away"
#endif

int main() { return RunChecks(); }
