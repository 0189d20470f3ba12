/*
 * Defines the virtual destructor of an otherwise purely abstract interface.
 */
#include "host/app/ChangeForegroundCallback.h"

ChangeForegroundCallback::~ChangeForegroundCallback() = default;
