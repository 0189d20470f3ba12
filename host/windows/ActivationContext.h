// The platform's activation contexts behind the isolation-aware dialog form,
// for Windows. A module's manifest (its resource 2) is made into a context
// once, the first time one of its dialogs opens, and released when the
// module's dialogs are unregistered or at the latest when the host unloads.
// Declared with the language's types only, so that the platform's header
// stays out of the host's own declarations.
#pragma once

#ifdef _WIN32
#include <cstdint>

namespace ActivationContext {

// Activates the context of the module that holds code, remembered under key;
// cookie then undoes it. False, and nothing active, when that module has no
// manifest or the platform refuses it: the dialog then opens without one.
bool Activate(const void* key, const void* code, std::uintptr_t& cookie);
void Deactivate(std::uintptr_t cookie);
// Releases the context remembered under key, if any.
void Release(const void* key);

}  // namespace ActivationContext
#endif
