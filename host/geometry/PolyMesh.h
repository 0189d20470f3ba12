// A polygon mesh: vertices and faces of any number (three or more) of
// vertices, each face with its material. It turns into a triangle mesh by
// fanning every face from its first vertex, which is exact for convex faces.
// Every change made through the mesh counts up its version, so that what is
// made from it (the triangle mesh an object shows) knows when to make it anew.
//
// Indices are checked: a bad one throws OutOfRangeException.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/HeapOperators.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"

#include <cstdint>
#include <vector>

class Mesh;

class HOST_API PolyFace {
public:
    std::vector<std::uint32_t> vtx;  // counter-clockwise seen from the front
    MtlID material = 0;
};

class HOST_API PolyMesh : public TavloHeapOperators {
public:
    int numv() const { return static_cast<int>(verts_.size()); }
    int numf() const { return static_cast<int>(faces_.size()); }
    // Appends a vertex; answers its index.
    int NewVert(const Point3& p);
    // Appends a face over existing vertices; answers its index, or -1 (and
    // adds nothing) for fewer than three vertices or one the mesh lacks.
    int NewFace(const std::vector<std::uint32_t>& vtx, MtlID material = 0);
    const Point3& P(int v) const;
    const PolyFace& F(int f) const;
    MtlID GetFaceMaterial(int f) const { return F(f).material; }
    void SetFaceMaterial(int f, MtlID id);
    // Empties the mesh.
    void Clear();
    unsigned long long Version() const { return version_; }

    // mesh = the fan triangulation: face f's triangles in turn, each with f's material.
    void OutToTri(Mesh& mesh) const;
    Box3 getBoundingBox() const;

private:
    std::vector<Point3> verts_;
    std::vector<PolyFace> faces_;
    unsigned long long version_ = 0;
};
