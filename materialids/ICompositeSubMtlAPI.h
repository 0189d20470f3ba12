// ICompositeSubMtlAPI: the material-ID interface of composites and leaves.
#pragma once

#include "export/CompositeExport.h"
#include "host/foundation/Types.h"
#include "host/objects/ISubMtlAPI.h"

#include <set>

/// The interface ID of ICompositeSubMtlAPI, for Animatable::GetInterface.
/// @ingroup materialids
constexpr ULONG I_COMPOSITE_SUBMTL = 0x13C0;

/// GetMtlIDSet's filter: the IDs of every part.
/// @ingroup materialids
constexpr int MTLID_FILTER_ALL = 0;
/// GetMtlIDSet's filter: the IDs of the selected parts only.
/// @ingroup materialids
constexpr int MTLID_FILTER_SELECTED = 1;
/// GetMtlIDSet's filter: the IDs of the parts that are not selected.
/// @ingroup materialids
constexpr int MTLID_FILTER_UNSELECTED = 2;

/// The host's material-ID interface extended by the two operations that
/// composites and leaves use among themselves: the whole set of IDs an
/// object uses, and one ID for the whole object. Asked for with
/// I_COMPOSITE_SUBMTL.
/// @ingroup materialids
class COMPOSITE_API ICompositeSubMtlAPI : public ISubMtlAPI {
public:
    /// Adds the IDs in use by the parts that filter picks (MTLID_FILTER_ALL,
    /// _SELECTED, _UNSELECTED) to ids, which is not emptied first, and
    /// answers how many ids then holds; sets incomplete when some part could
    /// not report its IDs (incomplete is never cleared here).
    virtual int GetMtlIDSet(ModContext* mc, int filter, std::set<unsigned short>& ids, bool& incomplete) = 0;
    /// Gives the whole object id; answers whether it took it (a composite
    /// refuses only when reached through composites nested deeper than
    /// kMaxNestingLevels, 64; a leaf always takes it).
    virtual bool SetMtlID(ModContext* mc, unsigned short id) = 0;

protected:
    ~ICompositeSubMtlAPI() = default;
};
