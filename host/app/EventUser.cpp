/*
 * Accompanies the listener class, whose Notify each concrete subclass supplies.
 */
#include "host/app/EventUser.h"

EventUser::~EventUser() = default;
