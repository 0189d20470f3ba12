/*
 * Keeps control points and the patches that index them, and samples the patches into triangles.
 * AddPatch admits only indices of existing points, and points go away only in Clear, which drops
 * the patches with them, so Evaluate can use a patch's indices unchecked. Each change takes a new
 * stamp from one counter shared by all patch meshes, while the sampling methods leave the mesh as
 * it is.
 */
#include "host/geometry/PatchMesh.h"

#include "host/foundation/Exceptions.h"
#include "host/geometry/Mesh.h"

#include <algorithm>

// Defined here as well, so that the DLL exports them: a plug-in that binds
// one by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr int PatchMesh::kMinSteps;
constexpr int PatchMesh::kMaxSteps;

namespace {
// Versions are stamps unique over all meshes of the kind, so a mesh copied
// from another never shows an older version of its own.
unsigned long long NextVersion() {
    // version_ starts at 0 and the first stamp is 1, so a changed mesh never shows the version of
    // an untouched one.
    static unsigned long long last = 0;
    return ++last;
}

const wchar_t* const kPatchMeshIndexMessage = L"Invalid index passed into a Tavlo SDK PatchMesh accessor";

// The four cubic Bernstein weights at t.
std::array<float, 4> Bernstein(float t) {
    // The weights sum to 1 and none is negative for t from 0 to 1: t = 0.5 gives 0.125, 0.375,
    // 0.375, 0.125.
    const float s = 1.0f - t;
    return {s * s * s, 3.0f * s * s * t, 3.0f * s * t * t, t * t * t};
}
}  // namespace

int PatchMesh::AddVert(const Point3& p) {
    verts_.push_back(p);
    version_ = NextVersion();
    return getNumVerts() - 1;
}

int PatchMesh::AddPatch(const std::array<std::uint32_t, 16>& cp, MtlID mtlID) {
    // Checks all sixteen indices before touching anything, so a refused patch leaves the version
    // alone too.
    for (std::uint32_t v : cp)
        if (v >= verts_.size()) return -1;
    Patch patch;
    patch.cp = cp;
    patch.mtlID = mtlID;
    patches_.push_back(patch);
    version_ = NextVersion();
    return getNumPatches() - 1;
}

const Point3& PatchMesh::getVert(int v) const {
    if (v < 0 || v >= getNumVerts()) throw OutOfRangeException(kPatchMeshIndexMessage);
    return verts_[static_cast<std::size_t>(v)];
}

const Patch& PatchMesh::getPatch(int p) const {
    if (p < 0 || p >= getNumPatches()) throw OutOfRangeException(kPatchMeshIndexMessage);
    return patches_[static_cast<std::size_t>(p)];
}

void PatchMesh::setPatchMtlIndex(int p, MtlID id) {
    getPatch(p);  // checks the index
    patches_[static_cast<std::size_t>(p)].mtlID = id;
    version_ = NextVersion();
}

void PatchMesh::SetMeshSteps(int steps) {
    // The lower bound keeps ComputeMesh from dividing by zero: 0 becomes 1, and 40 becomes 16.
    steps_ = std::clamp(steps, kMinSteps, kMaxSteps);
    version_ = NextVersion();
}

void PatchMesh::Clear() {
    verts_.clear();
    patches_.clear();
    version_ = NextVersion();
}

Point3 PatchMesh::Evaluate(int p, float u, float v) const {
    const Patch& patch = getPatch(p);
    const std::array<float, 4> bu = Bernstein(u), bv = Bernstein(v);
    Point3 point;
    // v weighs the rows and u the columns. At (1, 0) only row 0 and column 3 have a weight, which
    // leaves cp[3].
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            point += verts_[patch.cp[static_cast<std::size_t>(row * 4 + col)]] *
                     (bv[static_cast<std::size_t>(row)] * bu[static_cast<std::size_t>(col)]);
    return point;
}

void PatchMesh::ComputeMesh(Mesh& mesh) const {
    // Four steps make 5 x 5 points and 32 faces a patch. Patches share no mesh vertices, even
    // along a common border.
    const int side = steps_ + 1;
    mesh.FreeAll();
    mesh.setNumVerts(getNumPatches() * side * side);
    mesh.setNumFaces(getNumPatches() * steps_ * steps_ * 2);
    int f = 0;
    for (int p = 0; p < getNumPatches(); ++p) {
        const int base = p * side * side;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
                mesh.setVert(base + j * side + i, Evaluate(p, static_cast<float>(i) / static_cast<float>(steps_),
                                                           static_cast<float>(j) / static_cast<float>(steps_)));
        const MtlID id = patches_[static_cast<std::size_t>(p)].mtlID;
        for (int j = 0; j < steps_; ++j) {
            for (int i = 0; i < steps_; ++i) {
                // The cell's corners in turn round it. With four steps the first cell has a = 0, b
                // = 1, c = 6, d = 5, giving faces 0 1 6 and 0 6 5.
                const auto a = static_cast<std::uint32_t>(base + j * side + i);
                const auto b = a + 1, c = a + 1 + static_cast<std::uint32_t>(side),
                           d = a + static_cast<std::uint32_t>(side);
                mesh.setFaceVerts(f, a, b, c);
                mesh.setFaceMtlIndex(f++, id);
                mesh.setFaceVerts(f, a, c, d);
                mesh.setFaceMtlIndex(f++, id);
            }
        }
    }
}

Box3 PatchMesh::getBoundingBox() const {
    Box3 box;
    for (const Point3& p : verts_) box += p;
    return box;
}
