// MeshCapInfo: what capping a poly-shape's closed lines with triangles
// takes, worked out once (PolyShape::MakeCap) so that a later cap, such as
// the two ends of an extrusion, only places it. The caps are kept as a mesh
// in the poly-shape's space, one cap per closed line, with the range of
// vertices and faces each line's cap takes.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/geometry/Mesh.h"

#include <vector>

// Cap types: a cap made of the outline's points alone, or one with a grid
// of points inside it. The host caps by the outline only.
constexpr int CAPTYPE_MORPH = 0;
constexpr int CAPTYPE_GRID = 1;

class HOST_API MeshCapInfo {
public:
    struct Cap {
        int line;       // the poly-shape line capped
        int firstVert;  // its vertices and faces in caps
        int numVerts;
        int firstFace;
        int numFaces;
    };

    void Clear();
    // Appends the caps to mesh, moved by tm; flip reverses the faces (the
    // far end of an extrusion looks the other way). Answers the faces added.
    int AppendTo(Mesh& mesh, const Matrix3& tm = Matrix3(), bool flip = false) const;

    int capType = CAPTYPE_MORPH;
    Mesh caps;
    std::vector<Cap> lines;
};
