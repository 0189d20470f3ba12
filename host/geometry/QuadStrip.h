// The faces of a strip of quads between two rows of mesh vertices, as the
// walls of an extrusion and the tubes of a renderable shape are made: each
// quad is two triangles whose shared diagonal is a hidden edge, so that the
// wireframe shows the quads.
#pragma once

#include "host/geometry/Mesh.h"

#include <cstdint>

namespace tavlo {

// Sets `quads` quads' faces of mesh, from face `face` on (the faces must
// exist). Quad k joins vertex k and k+1 of the row starting at vertex rowA
// with the same two of the row starting at rowB; k+1 wraps to 0 at
// rowLength, which closes a strip of rowLength quads into a ring. Seen with
// rowA's vertices running left to right below rowB's, the faces look at the
// viewer; flip turns them away. mtlOf(k) is quad k's material ID. Answers
// the face after the last one set.
template <class MtlOf>
int SetQuadStripFaces(Mesh& mesh, int face, int rowA, int rowB, int quads, int rowLength, bool flip, MtlOf mtlOf) {
    for (int k = 0; k < quads; ++k) {
        const int next = (k + 1) % rowLength;
        const auto a = static_cast<std::uint32_t>(rowA + k), b = static_cast<std::uint32_t>(rowA + next);
        const auto c = static_cast<std::uint32_t>(rowB + next), d = static_cast<std::uint32_t>(rowB + k);
        const MtlID mat = mtlOf(k);
        // The diagonal a-c is the hidden edge.
        if (flip) {
            mesh.setFaceVerts(face, a, c, b);
            mesh.setFaceEdgeVis(face, 0, 1, 1);
            mesh.setFaceMtlIndex(face++, mat);
            mesh.setFaceVerts(face, a, d, c);
            mesh.setFaceEdgeVis(face, 1, 1, 0);
        } else {
            mesh.setFaceVerts(face, a, b, c);
            mesh.setFaceEdgeVis(face, 1, 1, 0);
            mesh.setFaceMtlIndex(face++, mat);
            mesh.setFaceVerts(face, a, c, d);
            mesh.setFaceEdgeVis(face, 0, 1, 1);
        }
        mesh.setFaceMtlIndex(face++, mat);
    }
    return face;
}

}  // namespace tavlo
