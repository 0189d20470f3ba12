// ISubObjType: one sub-object level of an object, as the host lists it in
// the command panel: its name and its icon (an entry of a host icon set).
#pragma once

#include "host/foundation/HostExport.h"

class HOST_API ISubObjType {
public:
    virtual ~ISubObjType();
    // Null while the level has no name.
    virtual const wchar_t* GetName() = 0;
    virtual const wchar_t* GetIconSet() = 0;
    virtual int GetIconIndex() = 0;
};
