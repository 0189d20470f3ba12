// IObjectMtlIDs: answered for I_OBJECT_MTLIDS by an object that reports and
// takes material IDs itself, when it is none of the host's geometry kinds.
#pragma once

#include "host/foundation/Types.h"
#include "host/geometry/MtlIdCollector.h"

constexpr ULONG I_OBJECT_MTLIDS = 0x13D0;

class IObjectMtlIDs {
public:
    // Reports every material ID the object uses; false when it has none.
    virtual bool ReportMtlIDs(MtlIdCollector& collector) = 0;
    // Gives the whole object id.
    virtual void TakeMtlID(unsigned short id) = 0;

protected:
    ~IObjectMtlIDs() = default;
};
