/*
 * Limits the reported change to the instant t; without an object, nothing is sent.
 */
#include "host/app/ChangeFGObject.h"

#include "host/refs/Reference.h"

void ChangeFGObject::callback(TimeValue t) {
    if (obj_) obj_->NotifyDependents(Interval(t, t), 1, REFMSG_FOREGROUND_CHANGED, NOTIFY_ALL, 1, nullptr);
}
