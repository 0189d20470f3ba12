/*
 * Keeps the nearest point offered; a tie leaves the earlier one standing.
 */
#include "host/viewport/SnapInfo.h"

bool SnapInfo::Offer(const Point3& p, float dist) {
    if (dist > static_cast<float>(strength) || (found && dist >= bestDist)) return false;
    found = true;
    bestDist = dist;
    bestWP = p;
    return true;
}
