/*
 * Empties a stored set of cap triangles, or copies it onto the end of a mesh through a transform,
 * leaving the stored caps unchanged for the next placement.
 */
#include "host/geometry/MeshCapInfo.h"

#include <utility>

void MeshCapInfo::Clear() {
    caps.Clear();
    lines.clear();
}

int MeshCapInfo::AppendTo(Mesh& mesh, const Matrix3& tm, bool flip) const {
    const int base = mesh.getNumVerts();
    const int firstFace = mesh.getNumFaces();
    mesh.setNumVerts(base + caps.getNumVerts());
    for (int v = 0; v < caps.getNumVerts(); ++v) mesh.setVert(base + v, caps.getVert(v) * tm);
    mesh.setNumFaces(firstFace + caps.getNumFaces());
    for (int f = 0; f < caps.getNumFaces(); ++f) {
        const Face& face = caps.getFace(f);
        // Cap indices count from 0, so with 8 vertices already in mesh, cap vertex 2 becomes 10.
        auto b = face.v[1] + static_cast<std::uint32_t>(base);
        auto c = face.v[2] + static_cast<std::uint32_t>(base);
        // Exchanging two corners turns face 0 1 2 into 0 2 1, which reverses its normal.
        if (flip) std::swap(b, c);
        mesh.setFaceVerts(firstFace + f, face.v[0] + static_cast<std::uint32_t>(base), b, c);
        mesh.setFaceMtlIndex(firstFace + f, face.mtlID);
    }
    return caps.getNumFaces();
}
