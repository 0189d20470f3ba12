/*
 * Defines the defaulted BaseInterface destructor out of line.
 */
#include "host/BaseInterface.h"

BaseInterface::~BaseInterface() = default;
