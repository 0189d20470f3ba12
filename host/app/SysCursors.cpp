#include "host/app/SysCursors.h"

#include "host/windows/WinApi.h"

// The host's own cursor resources are those of the null module.
HCURSOR GetSysCursor(int id) { return LoadCursor(nullptr, MAKEINTRESOURCE(id)); }
