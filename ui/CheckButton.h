// Makes the host custom button id of dialog a check button (one that stays
// pressed until pressed again) in the colour manager's highlight colour.
#pragma once

#include "host/windows/WinTypes.h"

namespace tavlo {

void MakeCheckButton(HWND dialog, int id);

}  // namespace tavlo
