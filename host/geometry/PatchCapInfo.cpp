/*
 * Empties points, patches and line ranges together, since they index one another.
 */
#include "host/geometry/PatchCapInfo.h"

void PatchCapInfo::Clear() {
    verts.clear();
    patches.clear();
    lines.clear();
}
