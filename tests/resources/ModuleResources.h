// Compiled resources as the platform stores them, read back for the tests:
// from a .res file that windres wrote, or on Windows from a module's own
// resource section. Declared with the language's types only, so that the
// platform's reader sits in a file of its own beside the host's declarations.
#pragma once

#include <string>
#include <vector>

struct RawResource {
    unsigned type;  // a numbered type: 5 dialog, 6 string block, 24 manifest
    unsigned id;
    std::vector<unsigned char> data;
};

// The numbered resources of a .res file; false and error on a short or
// malformed file.
bool ReadResFile(const std::string& path, std::vector<RawResource>& out, std::string& error);

#ifdef _WIN32
// The dialogs, string blocks and manifests of a module file, loaded as data
// (its entry point does not run).
bool ReadModuleResources(const wchar_t* file, std::vector<RawResource>& out, std::string& error);
#endif
