/*
 * Puts reported IDs into the caller's set, which must outlive the collector.
 */
#include "materialids/IdCollector.h"

void IdCollector::AddID(unsigned short id) { ids->insert(id); }
