#include "ui/RenameComponentDialog.h"

#include "component/ComponentIterator.h"
#include "host/windows/WinApi.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

#include <string>

namespace tavlo {

WStr RenameComponentDialog::renameOldName;
WStr RenameComponentDialog::renameNewName;
int RenameComponentDialog::renameIndex = -1;

INT_PTR RenameComponentDialog::Run(HWND owner, SimpleComposite* composite) {
    return IsolationAwareDialogBoxParam(hInstance, IDD_RENAME_COMPONENT, owner, &RenameComponentDialog::Proc,
                                        reinterpret_cast<LPARAM>(composite));
}

namespace {
// The one visible selected component, -1 for none or several.
int OnlyVisibleSelected(SimpleComposite& composite) {
    int found = -1;
    ComponentIterator* it = composite.MakeIterator();
    if (!it) return -1;
    for (it->First(); !it->IsDone(); it->Next()) {
        const int i = it->SubObjIndex();
        if (composite.IsSubObjHidden(i) || !composite.IsSubObjSelected(i)) continue;
        // A second match settles the answer: with components 0 and 3 selected, found goes from 0
        // back to -1. Leaving by break still reaches DeleteThis.
        if (found >= 0) {
            found = -1;
            break;
        }
        found = i;
    }
    it->DeleteThis();
    return found;
}
}  // namespace

INT_PTR RenameComponentDialog::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hWnd, GWLP_USERDATA, lParam);
        auto* composite = reinterpret_cast<SimpleComposite*>(lParam);
        renameIndex = composite ? OnlyVisibleSelected(*composite) : -1;
        if (renameIndex < 0) {
            EndDialog(hWnd, 0);
            return 1;
        }
        // A column grown through the references alone has no name entry yet:
        // it is renamed from an empty name.
        try {
            renameOldName = composite->GetOpName(renameIndex);
        } catch (const TabOutOfRangeException&) {
            renameOldName = WStr();
        }
        HWND edit = GetDlgItem(hWnd, IDC_COMPONENT_NAME);
        SetWindowText(edit, renameOldName);
        CenterWindow(hWnd, GetParent(hWnd));
        SetCursor(LoadArrowCursor());
        SetFocus(edit);
        // Zero keeps the focus set above; a nonzero answer would let the system choose the
        // control.
        return 0;
    }
    auto* composite = reinterpret_cast<SimpleComposite*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (!composite || msg != WM_COMMAND) return 0;
    switch (LOWORD(wParam)) {
        case IDOK: {
            HWND edit = GetDlgItem(hWnd, IDC_COMPONENT_NAME);
            const int length = GetWindowTextLength(edit);
            if (length <= 0) return 1;  // refused: the dialog stays open
            // The extra character leaves room for the terminator. GetWindowText returns the length
            // without it, and resize cuts the string to that: "Hub" needs a buffer of 4 and ends
            // with 3 characters.
            std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
            text.resize(static_cast<std::size_t>(GetWindowText(edit, &text[0], length + 1)));
            renameNewName = WStr(std::move(text));
            if (renameNewName == renameOldName) {
                EndDialog(hWnd, 0);
            } else {
                composite->SetOpName(renameIndex, renameNewName);
                EndDialog(hWnd, 1);
            }
            return 1;
        }
        case IDCANCEL:
            EndDialog(hWnd, 0);
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavlo
