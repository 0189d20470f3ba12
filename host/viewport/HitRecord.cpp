/*
 * Fills a hit record and, on destruction, deletes the hit data it owns.
 */
#include "host/viewport/HitRecord.h"

#include "host/viewport/HitData.h"

HitRecord::HitRecord(INode* node, ModContext* mc, DWORD dist, ULONG info, HitData* data)
    : nodeRef(node), modContext(mc), distance(dist), hitInfo(info), hitData(data) {}

HitRecord::~HitRecord() { delete hitData; }
