/*
 * Defines HitData's defaulted constructor and destructor out of line.
 */
#include "host/HitData.h"

HitData::HitData() = default;
HitData::~HitData() = default;
