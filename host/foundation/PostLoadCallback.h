// PostLoadCallback: work an object's Load leaves for the end of the load
// operation, once the loader has put every reference back. The stream
// (ILoad) that the object was loaded from owns the callback; the loader runs
// each callback once, in the order of registration, while everything it made
// is still kept from deletion, and a failure there fails the whole load. A
// load that fails earlier frees the callbacks without running them.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/IOResult.h"

class ILoad;

class HOST_API PostLoadCallback {
public:
    virtual ~PostLoadCallback();
    // IO_OK, or a failure recorded on iload (ILoad::Fail) that stops the load.
    virtual IOResult Proc(ILoad* iload) = 0;
};
