/*
 * Gives the move tool's transform box the system move cursor.
 */
#include "host/app/MoveModBox.h"

#include "host/app/SysCursors.h"

HCURSOR MoveModBox::GetTransformCursor() { return GetSysCursor(SYSCUR_MOVE); }
