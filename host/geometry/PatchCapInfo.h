// PatchCapInfo: what capping a poly-shape's closed lines with patches takes,
// worked out once (PolyShape::MakeCap). Each closed line's cap is a set of
// triangular patches with straight edges over the line's points: the
// corners index verts, and each edge's two handles lie a third of the way
// along it, so a later patch cap only places the points.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"

#include <array>
#include <vector>

class HOST_API PatchCapInfo {
public:
    struct Patch {
        std::array<int, 3> corners;     // indices into verts
        std::array<Point3, 6> handles;  // two per edge, edge k from corner k to k + 1
        MtlID matID;
    };
    struct Cap {
        int line;  // the poly-shape line capped
        int firstPatch;
        int numPatches;
    };

    void Clear();

    std::vector<Point3> verts;
    std::vector<Patch> patches;
    std::vector<Cap> lines;
};
