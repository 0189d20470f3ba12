// BaseInterface: the root of the interfaces answered for an Interface_ID.
// An interface answered by an object belongs to the object; the caller does
// not free it.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/refs/InterfaceID.h"

class HOST_API BaseInterface {
public:
    virtual ~BaseInterface();
    virtual Interface_ID GetID() = 0;
};
