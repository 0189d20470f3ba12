// EventUser: a party that wants to hear of a host event, such as the Delete
// key pressed while an object's parameters are open.
#pragma once

#include "host/foundation/HostExport.h"

class HOST_API EventUser {
public:
    virtual ~EventUser();
    // The event happened.
    virtual void Notify() = 0;
};
