/*
 * Defines the node filter's virtual destructor; derived filters supply the test itself.
 */
#include "host/app/PickNodeCallback.h"

PickNodeCallback::~PickNodeCallback() = default;
