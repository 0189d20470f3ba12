#include "ui/RelativePivotRollup.h"

#include "host/windows/ColorManager.h"
#include "host/windows/CustomButton.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"

INT_PTR RelativePivotRollup::Proc(HWND hWnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hWnd, GWLP_USERDATA, lParam);
        SimpleComposite::hParams1 = hWnd;
        if (ICustButton* adjust = GetICustButton(GetDlgItem(hWnd, IDC_ADJUST_GEOMETRY))) {
            adjust->SetType(CBT_CHECK);
            adjust->SetHighlightColor(GetColorManager()->GetColor(COLOR_BUTTON_HIGHLIGHT));
            ReleaseICustButton(adjust);
        }
        return 0;
    }
    if (!GetWindowLongPtr(hWnd, GWLP_USERDATA)) return 0;
    // "Adjust Geometry" switches the relative pivot mode, which comes with
    // the pivot adjustment; until then a press only toggles the button.
    return msg == WM_COMMAND ? 1 : 0;
}
