// The host's system cursors, by number: the transform tools show them over
// the viewports. Each number names one cursor for the life of the process.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/windows/WinTypes.h"

constexpr int SYSCUR_MOVE = 1;
constexpr int SYSCUR_ROTATE = 2;
constexpr int SYSCUR_USCALE = 3;
constexpr int SYSCUR_NUSCALE = 4;
constexpr int SYSCUR_SQUASH = 5;
constexpr int SYSCUR_SELECT = 6;

HOST_API HCURSOR GetSysCursor(int id);
