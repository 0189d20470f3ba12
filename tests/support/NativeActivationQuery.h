// What the platform says of the active activation context, for the tests
// of the isolation-aware dialog form on Windows. Language types only, so
// that it sits beside the host's declarations.
#pragma once

#ifdef _WIN32
#include <string>

struct ActiveContext {
    const void* handle = nullptr;  // null: none active (the process default)
    std::wstring rootAssembly;     // the identity of the manifest it was made from
};
ActiveContext QueryActiveContext();
#endif
