/*
 * Gives the rotate tool's transform box the system rotate cursor.
 */
#include "host/app/RotateModBox.h"

#include "host/app/SysCursors.h"

HCURSOR RotateModBox::GetTransformCursor() { return GetSysCursor(SYSCUR_ROTATE); }
