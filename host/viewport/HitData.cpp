/*
 * Defines the base's constructor and virtual destructor out of line.
 */
#include "host/viewport/HitData.h"

HitData::HitData() = default;
HitData::~HitData() = default;
