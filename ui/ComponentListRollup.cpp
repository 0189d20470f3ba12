#include "ui/ComponentListRollup.h"

#include "host/app/CommandMode.h"
#include "host/app/IObjParam.h"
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
}  // namespace

INT_PTR ComponentListRollup::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hWnd, GWLP_USERDATA, lParam);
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
                    if (RenameComponentDialog::Run(hWnd, composite)) composite->SetupUI2();
                    return 1;
                case IDC_ATTACH:
                    if (!ip) return 1;
                    if (ip->GetCommandMode() && ip->GetCommandMode()->ID() == CID_STDPICK) {
                        ip->SetStdCommandMode(CID_OBJMOVE);
                    } else {
                        pickMember.attachTo = composite;
                        ip->SetPickMode(&pickMember);
                    }
                    return 1;
                case IDC_EXTRACT:
                    if (ip) composite->ExtractOperands(ip->GetTime(), ip->GetSelNode(0), true, false);
                    return 1;
                case IDC_COMPONENT_LIST:
                    if (HIWORD(wParam) == LBN_SELCHANGE) composite->DoSubObjSelectionFromList();
                    return 1;
                default:
                    return 0;
            }
        case WM_DESTROY:
            ReturnFromPickMode(ip);
            return 1;
        default:
            return 0;
    }
}
