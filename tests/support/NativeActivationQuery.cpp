/*
 * Asks Windows which activation context is active and copies out the identity of its root
 * assembly. With no active context the answer keeps its empty defaults.
 */
#include "support/NativeActivationQuery.h"

#ifdef _WIN32
#include <windows.h>

#include <vector>

ActiveContext QueryActiveContext() {
    ActiveContext active;
    HANDLE context = nullptr;
    if (!GetCurrentActCtx(&context) || !context) return active;
    active.handle = context;
    // The root assembly is the first one of the context.
    DWORD index = 1;
    SIZE_T needed = 0;
    // This call has no buffer and serves only to learn the size needed; the second call fills the
    // buffer.
    QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext, nullptr, 0, &needed);
    std::vector<unsigned char> buffer(needed);
    if (needed && QueryActCtxW(0, context, &index, AssemblyDetailedInformationInActivationContext, buffer.data(),
                               needed, &needed)) {
        const auto* detail = reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
        // The pointer leads into buffer, which is freed on return, so the text is copied.
        if (detail->lpAssemblyEncodedAssemblyIdentity) active.rootAssembly = detail->lpAssemblyEncodedAssemblyIdentity;
    }
    ReleaseActCtx(context);  // GetCurrentActCtx took a reference
    return active;
}
#endif
