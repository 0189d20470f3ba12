// A plug-in that includes the library's headers first and <windows.h> after
// them, with NOMINMAX.
#define NOMINMAX
#include "WindowsPlugin.h"

#include <windows.h>

int main() { return RunChecks(); }
