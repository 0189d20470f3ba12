/*
 * Turns the page's messages into calls on the composite, whose pointer is put in the window's user
 * data at WM_INITDIALOG and read back for later messages. Attach toggles the standard pick mode
 * through the shared pickMember, while Extract first looks for the node that places the
 * components. Destroying the page also ends a pick still running.
 */
#include "ui/ComponentListRollup.h"

#include "enumerators/NodeEnum.h"
#include "host/app/CommandMode.h"
#include "host/app/IObjParam.h"
#include "host/objects/Object.h"
#include "host/scene/INode.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"
#include "ui/CheckButton.h"
#include "ui/PickMember.h"
#include "ui/RenameComponentDialog.h"

namespace {
void ReturnFromPickMode(IObjParam* ip) {
    if (ip && ip->GetCommandMode() && ip->GetCommandMode()->ID() == CID_STDPICK) ip->SetStdCommandMode(CID_OBJMOVE);
}

// The node being edited, which places the extracted components in the
// world: the first selected node that shows the composite. The first
// selected node may be another one, which would place them as if the
// composite stood at the origin; then the composite's own node.
INode* EditedNode(IObjParam* ip, SimpleComposite* composite) {
    for (int i = 0; i < ip->GetSelNodeCount(); ++i) {
        INode* node = ip->GetSelNode(i);
        Object* object = node ? node->GetObjectRef() : nullptr;
        // FindBaseObject also matches a composite at the base of a pipeline, where the node's own
        // object is a different one.
        if (object && (object == composite || object->FindBaseObject() == composite)) return node;
    }
    NodeEnum holder(composite);
    composite->DoEnumDependents(&holder);
    return holder.NodeIsValid() ? holder.Node() : ip->GetSelNode(0);
}
}  // namespace

namespace tavlo {

INT_PTR ComponentListRollup::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hWnd, GWLP_USERDATA, lParam);
        // This message arrives while the page is still being made, before BeginEditParams has its
        // handle; FillList returns early while hParams2 is null.
        SimpleComposite::hParams2 = hWnd;
        MakeCheckButton(hWnd, IDC_ATTACH);
        if (auto* composite = reinterpret_cast<SimpleComposite*>(lParam)) composite->SetupUI2();
        return 0;
    }
    auto* composite = reinterpret_cast<SimpleComposite*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (!composite) return 0;
    IObjParam* ip = SimpleComposite::ip;
    switch (msg) {
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_RENAME:
                    // Run gives 0 for a cancel or an unchanged name, and the list then stays as it
                    // is.
                    if (RenameComponentDialog::Run(hWnd, composite)) composite->SetupUI2();
                    return 1;
                case IDC_ATTACH:
                    if (!ip) return 1;
                    if (ip->GetCommandMode() && ip->GetCommandMode()->ID() == CID_STDPICK) {
                        ip->SetStdCommandMode(CID_OBJMOVE);
                    } else {
                        // The target is set before the pick starts; EndEditParams clears it when
                        // this composite closes.
                        pickMember.attachTo = composite;
                        ip->SetPickMode(&pickMember);
                    }
                    return 1;
                case IDC_EXTRACT:
                    if (ip) composite->ExtractOperands(ip->GetTime(), EditedNode(ip, composite), true, false);
                    return 1;
                case IDC_COMPONENT_LIST:
                    // Windows sends LBN_SELCHANGE for the user's clicks but not for LB_SETSEL, so
                    // filling the list does not come back here.
                    if (HIWORD(wParam) == LBN_SELCHANGE) composite->DoSubObjSelectionFromList();
                    return 1;
                default:
                    return 0;
            }
        case WM_DESTROY:
            // EndEditParams clears ip only after closing its pages, so ip is still set when it
            // removes this one.
            ReturnFromPickMode(ip);
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavlo
