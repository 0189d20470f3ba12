// SimpleLeaf: opening and closing the wrapped object's parameters.
#include "leaf/SimpleLeaf.h"

#include "host/app/IObjParam.h"
#include "host/windows/WinApi.h"
#include "leaf/LeafMessageRollup.h"
#include "resources/GetString.h"
#include "resources/resource.h"

using tavlo::LeafMessageRollup;

HWND SimpleLeaf::leafMessageRollup = nullptr;

namespace {
// BeginEditParams: the object is being created. EndEditParams: the host
// removes the user interface.
constexpr ULONG BEGIN_EDIT_CREATE = 1;
constexpr ULONG END_EDIT_REMOVEUI = 1;
}  // namespace

void SimpleLeaf::BeginEditParams(IObjParam* ip, ULONG flags, Animatable* prev) {
    if (ip) ip->SetEndResultShown(0);
    if (!leafObject) return;
    if (leafObject->NumSubObjTypes() <= 0) {
        leafObject->BeginEditParams(ip, flags, prev);
        return;
    }
    // A page the panel destroyed meanwhile is made again.
    if (leafMessageRollup && !IsWindow(leafMessageRollup)) leafMessageRollup = nullptr;
    if (!ip || (flags & BEGIN_EDIT_CREATE) || leafMessageRollup) return;
    leafMessageRollup = ip->AddRollupPage(hInstance, IDD_LEAF_MESSAGE, &LeafMessageRollup::Proc, GetString(IDS_MESSAGE),
                                          0, 0, ROLLUP_CAT_STANDARD);
}

void SimpleLeaf::EndEditParams(IObjParam* ip, ULONG flags, Animatable* next) {
    if (ip) ip->SetEndResultShown(1);
    if (!leafObject) return;
    if (leafObject->NumSubObjTypes() <= 0) {
        leafObject->EndEditParams(ip, flags, next);
        return;
    }
    if (ip && (flags & END_EDIT_REMOVEUI) && leafMessageRollup) {
        ip->DeleteRollupPage(leafMessageRollup);
        leafMessageRollup = nullptr;
    }
}
