// The host's colour manager: the interface colours by number.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/WinTypes.h"

// The colour of a pressed check button.
constexpr int COLOR_BUTTON_HIGHLIGHT = 4;

class HOST_API IColorManager {
public:
    // Black for a number the host has no colour for.
    COLORREF GetColor(int id) const;
};

HOST_API IColorManager* GetColorManager();
