/*
 * Builds the viewport's graphics window and forwards logged hits to its log.
 */
#include "host/viewport/ViewExp.h"

ViewExp::ViewExp(int width, int height) : gw_(width, height) {}

ViewExp::~ViewExp() = default;

void ViewExp::LogHit(INode* nr, ModContext* mc, DWORD dist, ULONG info, HitData* hitdat) {
    hits_.LogHit(nr, mc, dist, info, hitdat);
}
