// A shape made of Bezier splines, with the selection sets that editing works
// on (knots and segments of each spline, whole splines) and a cached
// poly-shape: the splines stepped into straight segments. Code that changes a
// spline through GetSpline calls InvalidateGeomCache, and UpdateSels when the
// number of knots or splines changed.
#pragma once

#include "host/foundation/BitArray.h"
#include "host/foundation/HeapOperators.h"
#include "host/geometry/PolyShape.h"
#include "host/geometry/Spline3D.h"

#include <optional>
#include <vector>

class HOST_API BezierShape : public TavloHeapOperators {
public:
    BezierShape();
    BezierShape(const BezierShape& o);
    BezierShape(BezierShape&& o) noexcept;
    BezierShape& operator=(const BezierShape& o);
    BezierShape& operator=(BezierShape&& o) noexcept;
    ~BezierShape();

    int SplineCount() const { return static_cast<int>(splines_.size()); }
    // Null for an index outside the shape. The pointer holds until splines
    // are added or removed.
    Spline3D* GetSpline(int i);
    const Spline3D* GetSpline(int i) const;
    // Appends an empty spline (with empty selections) and answers it.
    Spline3D* NewSpline();
    bool DeleteSpline(int i);
    // Removes every spline, selection and cache; the step count stays.
    void NewShape();
    // Appends copies of from's splines with their selections.
    BezierShape& operator+=(const BezierShape& from);
    void Transform(const Matrix3& tm);

    // Sizes every selection set to the shape as it now is. With save the
    // bits that still have a place are kept; without it all are cleared.
    void UpdateSels(bool save = false);
    // Selection sets of spline i (one bit per knot, one per segment) and of
    // the splines (one bit each). Throw OutOfRangeException for a bad index.
    BitArray& VertSel(int i);
    BitArray& SegSel(int i);
    BitArray& PolySel() { return polySel_; }

    // Drops the cached poly-shape.
    void InvalidateGeomCache();
    // Builds the cached poly-shape unless it is there; CachedPolyShape()
    // answers it, or null while there is none.
    void ReadyCachedPolyShape();
    const PolyShape* CachedPolyShape() const { return polyCache_ ? &*polyCache_ : nullptr; }
    // Steps every spline into a line: each segment gives its start knot and
    // steps points inside it (none for a straight segment when optimize is
    // set); an open spline adds its last knot. Each point carries the material
    // ID of its segment. steps < 0 uses the shape's own step count.
    void MakePolyShape(PolyShape& out, int steps = -1, bool optimize = false) const;

    // Same splines in the same order (selections and caches aside).
    bool operator==(const BezierShape& o) const { return splines_ == o.splines_; }

    int steps = 6;  // interpolation steps inside each segment

private:
    std::vector<Spline3D> splines_;
    std::vector<BitArray> vertSel_;
    std::vector<BitArray> segSel_;
    BitArray polySel_;
    std::optional<PolyShape> polyCache_;
};
