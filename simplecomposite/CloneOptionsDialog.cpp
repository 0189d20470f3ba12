#include "simplecomposite/CloneOptionsDialog.h"

#include "host/windows/WinApi.h"
#include "resources/GetString.h"
#include "resources/resource.h"

namespace tavlo {

// Defined here as well, so that the DLL exports them: a plug-in that binds
// one by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr INT_PTR CloneOptionsDialog::kCopy;
constexpr INT_PTR CloneOptionsDialog::kInstance;

int CloneOptionsDialog::cloneChoice = IDC_CLONE_COPY;

INT_PTR CloneOptionsDialog::Run(HWND owner) {
    return IsolationAwareDialogBoxParam(hInstance, IDD_CLONE_OPTIONS, owner, &CloneOptionsDialog::Proc, 0);
}

INT_PTR CloneOptionsDialog::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM) {
    switch (msg) {
        case WM_INITDIALOG:
            // Clears the buttons in the id range before checking one, so the two ids must stay
            // consecutive.
            CheckRadioButton(hWnd, IDC_CLONE_COPY, IDC_CLONE_INSTANCE, cloneChoice);
            CenterWindow(hWnd, GetParent(hWnd));
            return 1;
        case WM_COMMAND:
            // Escape arrives as IDCANCEL and leaves here unhandled, so EndDialog is not reached.
            if (LOWORD(wParam) != IDOK) return 0;
            if (IsDlgButtonChecked(hWnd, IDC_CLONE_COPY)) {
                cloneChoice = IDC_CLONE_COPY;
                EndDialog(hWnd, kCopy);
            } else {
                cloneChoice = IDC_CLONE_INSTANCE;
                EndDialog(hWnd, kInstance);
            }
            return 1;
        default:
            return 0;
    }
}

}  // namespace tavlo
