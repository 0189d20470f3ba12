// ICompositeSubMtlAPI: the host's material-ID interface extended by the two
// operations that composites and leaves use among themselves: the whole set
// of IDs an object uses, and one ID for the whole object. Asked for with
// I_COMPOSITE_SUBMTL.
#pragma once

#include "export/CompositeExport.h"
#include "host/objects/ISubMtlAPI.h"
#include "host/foundation/Types.h"

#include <set>

constexpr ULONG I_COMPOSITE_SUBMTL = 0x13C0;

// Filters of GetMtlIDSet: every part, the selected parts, the unselected parts.
constexpr int MTLID_FILTER_ALL = 0;
constexpr int MTLID_FILTER_SELECTED = 1;
constexpr int MTLID_FILTER_UNSELECTED = 2;

class COMPOSITE_API ICompositeSubMtlAPI : public ISubMtlAPI {
public:
    // Adds the IDs in use to ids (not emptied first) and answers their number;
    // sets incomplete when some part could not report its IDs.
    virtual int GetMtlIDSet(ModContext* mc, int filter, std::set<unsigned short>& ids, bool& incomplete) = 0;
    // Gives the whole object id; answers whether it took it (a composite
    // refuses only when reached through composites nested deeper than
    // kMaxNestingLevels, 64; a leaf always takes it).
    virtual bool SetMtlID(ModContext* mc, unsigned short id) = 0;

protected:
    ~ICompositeSubMtlAPI() = default;
};
