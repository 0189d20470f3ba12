#include "ui/RelativePivotRollup.h"

#include "host/windows/WinApi.h"
#include "resources/resource.h"
#include "simplecomposite/SimpleComposite.h"
#include "ui/CheckButton.h"

INT_PTR RelativePivotRollup::Proc(HWND hWnd, UINT msg, WPARAM, LPARAM lParam) {
    if (msg == WM_INITDIALOG) {
        SetWindowLongPtr(hWnd, GWLP_USERDATA, lParam);
        SimpleComposite::hParams1 = hWnd;
        MakeCheckButton(hWnd, IDC_ADJUST_GEOMETRY);
        return 0;
    }
    if (!GetWindowLongPtr(hWnd, GWLP_USERDATA)) return 0;
    // "Adjust Geometry" switches the relative pivot mode, which comes with
    // the pivot adjustment; until then a press only toggles the button.
    return msg == WM_COMMAND ? 1 : 0;
}
