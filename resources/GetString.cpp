#include "resources/GetString.h"

#include "resources/NativeStrings.h"

HINSTANCE hInstance = nullptr;

const wchar_t* GetString(int id) {
    static wchar_t buffer[256];
    if (!hInstance) return nullptr;
#ifdef _WIN32
    // The platform's loader reads the string table compiled into the module.
    const int length = tavlo::LoadOwnModuleString(static_cast<unsigned int>(id), buffer, 256);
#else
    const int length = LoadStringW(hInstance, static_cast<unsigned int>(id), buffer, 256);
#endif
    return length > 0 ? buffer : nullptr;
}
