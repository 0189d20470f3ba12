/*
 * Reads string resources from the module whose handle the entry point stores.
 */
#include "resources/GetString.h"

HINSTANCE hInstance = nullptr;

const wchar_t* GetString(int id) {
    static wchar_t buffer[256];
    if (!hInstance) return nullptr;
    // Text longer than 255 characters is cut to fit the buffer.
    return LoadStringW(hInstance, static_cast<unsigned int>(id), buffer, 256) > 0 ? buffer : nullptr;
}
