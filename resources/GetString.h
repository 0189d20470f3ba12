// The library's resource strings. GetString loads string id into one shared
// 256-character buffer and answers it (null when the library's module handle
// is not set or the string is unknown); every call overwrites the buffer, so
// callers copy the text before the next call.
#pragma once

#include "host/app/Loader.h"

const wchar_t* GetString(int id);

// The library's own module handle, stored by its entry point at load.
extern HINSTANCE hInstance;
