#include "ui/RelativePivotRollup.h"

#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"
#include "ui/CheckButton.h"

namespace tavlo {

INT_PTR RelativePivotRollup::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hWnd, GWLP_USERDATA, lParam);
        SimpleComposite::hParams1 = hWnd;
        MakeCheckButton(hWnd, IDC_ADJUST_GEOMETRY);
        return 0;
    }
    auto* composite = reinterpret_cast<SimpleComposite*>(GetWindowLongPtr(hWnd, GWLP_USERDATA));
    if (!composite || msg != WM_COMMAND) return 0;
    if (LOWORD(wParam) == IDC_ADJUST_GEOMETRY) {
        ICustButton* adjust = GetICustButton(GetDlgItem(hWnd, IDC_ADJUST_GEOMETRY));
        // A missing button reads as not pressed, so false is passed on.
        const bool pressed = adjust && adjust->IsChecked();
        ReleaseICustButton(adjust);
        composite->EnableInsertPtAdjustMode(pressed, 0);
    }
    return 1;
}

}  // namespace tavlo
