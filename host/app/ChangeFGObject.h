// ChangeFGObject: the change-foreground callback of the sub-object tools.
// Its callback tells the object's dependents that the object's display
// changed at that time (part mask 1, message 0x70), so that what shows the object
// is drawn afresh when a tool starts.
#pragma once

#include "host/app/ChangeForegroundCallback.h"

class ReferenceTarget;

constexpr unsigned int REFMSG_FOREGROUND_CHANGED = 0x70;

class HOST_API ChangeFGObject : public ChangeForegroundCallback {
public:
    explicit ChangeFGObject(ReferenceTarget* obj) : obj_(obj) {}

    BOOL IsValid() override { return valid_; }
    void Invalidate() override { valid_ = 0; }
    void Validate() override { valid_ = 1; }
    void callback(TimeValue t) override;

private:
    ReferenceTarget* obj_;
    int valid_ = 1;
};
