// The platform's string loader on the library's own module, for Windows,
// where the string table is a resource of the module that holds this code
// (the DLL, or a program that takes the library's objects in). Declared with
// the language's types only, so that it sits beside the host's declarations.
#pragma once

#ifdef _WIN32
// LoadStringW of string id from this module into buffer (bufferMax
// characters, terminated); the number of characters, 0 when there is none.
namespace tavlo {
int LoadOwnModuleString(unsigned int id, wchar_t* buffer, int bufferMax);
}  // namespace tavlo
#endif
