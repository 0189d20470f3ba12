// The host's user-interface colours, by number.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"

constexpr int COLOR_SELECTION = 0;     // a selected node
constexpr int COLOR_SUBSELECTION = 1;  // a selected sub-object
constexpr int COLOR_FREEZE = 2;
constexpr int COLOR_GIZMOS = 3;
constexpr int COLOR_TOTAL = 4;

// The colour number i; black for an unknown number.
HOST_API Point3 GetUIColor(int i);
HOST_API void SetUIColor(int i, const Point3& color);
