/*
 * Holds the interface's destructor; derived classes supply the rest.
 */
#include "host/objects/ISubObjType.h"

ISubObjType::~ISubObjType() = default;
