/*
 * Gives the select tool's transform box the system select cursor.
 */
#include "host/app/SelectModBox.h"

#include "host/app/SysCursors.h"

HCURSOR SelectModBox::GetTransformCursor() { return GetSysCursor(SYSCUR_SELECT); }
