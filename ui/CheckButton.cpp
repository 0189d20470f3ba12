/*
 * Sets type and highlight colour through a HeldButton wrapped round the dialog's control; if that
 * wrapper comes up empty, nothing is changed.
 */
#include "ui/CheckButton.h"

#include "host/windows/ColorManager.h"
#include "host/windows/CustomButton.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "ui/HeldButton.h"

namespace tavlo {

void MakeCheckButton(HWND dialog, int id) {
    const HeldButton button(GetDlgItem(dialog, id));
    if (!button) return;
    button->SetType(CBT_CHECK);
    button->SetHighlightColor(GetColorManager()->GetColor(COLOR_BUTTON_HIGHLIGHT));
}

}  // namespace tavlo
