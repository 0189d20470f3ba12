/*
 * Builds a polygon mesh from vertices and index lists and fans it into triangles. A face may only
 * use vertices already added, so vertices go in first. The methods that change the mesh take a
 * fresh stamp from one counter shared by all meshes, and OutToTri relies on NewFace having refused
 * faces of fewer than three vertices.
 */
#include "host/geometry/PolyMesh.h"

#include "host/foundation/Exceptions.h"
#include "host/geometry/Mesh.h"

namespace {
// Versions are stamps unique over all meshes of the kind, so a mesh copied
// from another never shows an older version of its own.
unsigned long long NextVersion() {
    // The first stamp handed out is 1, so version 0 means a mesh that was not changed yet.
    static unsigned long long last = 0;
    return ++last;
}

const wchar_t* const kPolyMeshIndexMessage = L"Invalid index passed into a Tavlo SDK PolyMesh accessor";
}  // namespace

int PolyMesh::NewVert(const Point3& p) {
    verts_.push_back(p);
    version_ = NextVersion();
    return numv() - 1;
}

int PolyMesh::NewFace(const std::vector<std::uint32_t>& vtx, MtlID material) {
    if (vtx.size() < 3) return -1;
    for (std::uint32_t v : vtx)
        if (v >= verts_.size()) return -1;
    faces_.push_back(PolyFace{vtx, material});
    version_ = NextVersion();
    return numf() - 1;
}

const Point3& PolyMesh::P(int v) const {
    if (v < 0 || v >= numv()) throw OutOfRangeException(kPolyMeshIndexMessage);
    return verts_[static_cast<std::size_t>(v)];
}

const PolyFace& PolyMesh::F(int f) const {
    if (f < 0 || f >= numf()) throw OutOfRangeException(kPolyMeshIndexMessage);
    return faces_[static_cast<std::size_t>(f)];
}

void PolyMesh::SetFaceMaterial(int f, MtlID id) {
    F(f);  // checks the index
    faces_[static_cast<std::size_t>(f)].material = id;
    version_ = NextVersion();
}

void PolyMesh::Clear() {
    verts_.clear();
    faces_.clear();
    version_ = NextVersion();
}

void PolyMesh::OutToTri(Mesh& mesh) const {
    int triangles = 0;
    // A face of n vertices fans into n - 2 triangles: a quad and a pentagon give 2 + 3 = 5.
    for (const PolyFace& face : faces_) triangles += static_cast<int>(face.vtx.size()) - 2;
    mesh.FreeAll();
    mesh.setNumVerts(numv());
    for (int v = 0; v < numv(); ++v) mesh.setVert(v, verts_[static_cast<std::size_t>(v)]);
    mesh.setNumFaces(triangles);
    int t = 0;
    for (const PolyFace& face : faces_) {
        // For a pentagon k runs from 1 to 3 and gives corners (0,1,2), (0,2,3) and (0,3,4), which
        // keep the face's winding.
        for (std::size_t k = 1; k + 1 < face.vtx.size(); ++k) {
            mesh.setFaceVerts(t, face.vtx[0], face.vtx[k], face.vtx[k + 1]);
            mesh.setFaceMtlIndex(t++, face.material);
        }
    }
}

Box3 PolyMesh::getBoundingBox() const {
    Box3 box;
    for (const Point3& p : verts_) box += p;
    return box;
}
