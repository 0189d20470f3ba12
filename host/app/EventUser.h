// EventUser: a party that wants to hear of a host event, such as the Delete
// key pressed while an object's parameters are open. Notify is its one
// virtual operation; the host never deletes a user, so the destructor is
// neither virtual nor public.
#pragma once

#include "host/foundation/HostExport.h"

class HOST_API EventUser {
public:
    // The event happened.
    virtual void Notify() = 0;

protected:
    EventUser() = default;
    EventUser(const EventUser&) = default;
    EventUser& operator=(const EventUser&) = default;
    ~EventUser() = default;
};
