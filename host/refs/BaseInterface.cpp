/*
 * Defines the interface root's virtual destructor out of line.
 */
#include "host/refs/BaseInterface.h"

BaseInterface::~BaseInterface() = default;
