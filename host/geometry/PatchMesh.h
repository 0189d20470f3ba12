// A patch mesh: curved four-sided patches over shared control points. Each
// patch is a bicubic Bezier surface of sixteen control points, given row by
// row, so that its corners are points 0, 3, 12 and 15 and neighbouring
// patches join where they share a row of points. Each patch has a material.
// It turns into a triangle mesh by stepping every patch into a grid of
// (steps + 1) x (steps + 1) points, two faces a grid cell, each face with its
// patch's material. Every change made through the mesh counts up its version.
//
// Indices are checked: a bad one throws OutOfRangeException.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/HeapOperators.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"

#include <array>
#include <cstdint>
#include <vector>

class Mesh;

class HOST_API Patch {
public:
    std::array<std::uint32_t, 16> cp{};  // control points, row by row
    MtlID mtlID = 0;
};

class HOST_API PatchMesh : public TavloHeapOperators {
public:
    // The steps a patch side is divided into are kept within these.
    static constexpr int kMinSteps = 1;
    static constexpr int kMaxSteps = 16;

    int getNumVerts() const { return static_cast<int>(verts_.size()); }
    int getNumPatches() const { return static_cast<int>(patches_.size()); }
    // Appends a control point; answers its index.
    int AddVert(const Point3& p);
    // Appends a patch; answers its index, or -1 (and adds nothing) when it
    // names a control point the mesh lacks.
    int AddPatch(const std::array<std::uint32_t, 16>& cp, MtlID mtlID = 0);
    const Point3& getVert(int v) const;
    const Patch& getPatch(int p) const;
    MtlID getPatchMtlIndex(int p) const { return getPatch(p).mtlID; }
    void setPatchMtlIndex(int p, MtlID id);
    int GetMeshSteps() const { return steps_; }
    void SetMeshSteps(int steps);
    void Clear();
    unsigned long long Version() const { return version_; }

    // The point of patch p at (u, v), both from 0 to 1; (0, 0) is control
    // point 0 and (1, 0) control point 3.
    Point3 Evaluate(int p, float u, float v) const;
    // mesh = every patch stepped, patch after patch.
    void ComputeMesh(Mesh& mesh) const;
    // The box of the control points, which holds every patch.
    Box3 getBoundingBox() const;

private:
    std::vector<Point3> verts_;
    std::vector<Patch> patches_;
    int steps_ = 4;
    unsigned long long version_ = 0;
};
