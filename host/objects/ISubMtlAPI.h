// ISubMtlAPI: the host's material-ID interface of an object: which material
// IDs its faces use, which the current sub-object selection uses, which ID to
// offer next, and how to give the selection an ID. A material ID is an
// unsigned 16-bit number.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

class ModContext;

// The interface id an object answers with its ISubMtlAPI.
constexpr ULONG I_SUBMTLAPI = 0x1160;

class HOST_API ISubMtlAPI {
public:
    virtual unsigned short GetNextAvailMtlID(ModContext* mc) = 0;
    virtual int HasFaceSelection(ModContext* mc) = 0;
    // Gives the selected faces id; with resetUnSel the others get their default.
    virtual void SetSelFaceMtlID(ModContext* mc, unsigned short id, int resetUnSel) = 0;
    // The one ID the selected faces share, or -1.
    virtual int GetSelFaceUniqueMtlID(ModContext* mc) = 0;
    // The ID of the selected faces when they have one, -1 for several.
    virtual int GetSelFaceAnyMtlID(ModContext* mc) = 0;
    virtual int GetMaxMtlID(ModContext* mc) = 0;

protected:
    ~ISubMtlAPI() = default;
};
