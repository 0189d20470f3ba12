#include "resources/NativeStrings.h"

#ifdef _WIN32
#include <windows.h>

// The linker's symbol at the start of the module this code is linked into.
extern "C" IMAGE_DOS_HEADER __ImageBase;

int tavlo::LoadOwnModuleString(unsigned int id, wchar_t* buffer, int bufferMax) {
    if (!buffer || bufferMax <= 0) return 0;
    buffer[0] = L'\0';
    return LoadStringW(reinterpret_cast<HINSTANCE>(&__ImageBase), id, buffer, bufferMax);
}
#endif
