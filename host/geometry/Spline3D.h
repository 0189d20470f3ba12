// One curve of a Bezier shape: knots, each with an in and an out handle,
// open or closed. Segment i runs from knot i to knot i + 1 (a closed
// spline's last segment back to knot 0) and carries the material ID stored
// with knot i. Indices are checked: a bad knot or segment index throws
// OutOfRangeException.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Types.h"

#include <vector>

// Parameter types of a curve or piece query: PARAM_SIMPLE runs 0..1 with
// every segment an equal share of a curve; PARAM_NORMALIZED runs by length.
constexpr int PARAM_SIMPLE = 0;
constexpr int PARAM_NORMALIZED = 1;

constexpr int KTYPE_CORNER = 1;  // both handles on the knot: straight segments meet there
constexpr int KTYPE_BEZIER = 2;

class HOST_API SplineKnot {
public:
    SplineKnot() = default;
    SplineKnot(int type, const Point3& point, const Point3& in, const Point3& out, MtlID mat = 0)
        : ktype(type), knot(point), inVec(in), outVec(out), matID(mat) {}
    // A corner knot: both handles on the point.
    static SplineKnot Corner(const Point3& point, MtlID mat = 0) {
        return SplineKnot(KTYPE_CORNER, point, point, point, mat);
    }

    int ktype = KTYPE_CORNER;
    Point3 knot, inVec, outVec;
    MtlID matID = 0;

    bool operator==(const SplineKnot& o) const {
        return ktype == o.ktype && knot == o.knot && inVec == o.inVec && outVec == o.outVec && matID == o.matID;
    }
};

class HOST_API Spline3D : public TavloHeapOperators {
public:
    int KnotCount() const { return static_cast<int>(knots_.size()); }
    // One per knot when closed, one less when open; 0 without knots.
    int Segments() const;
    bool Closed() const { return closed_; }
    void SetClosed(bool closed = true) { closed_ = closed; }
    void SetOpen() { closed_ = false; }
    // Removes every knot and opens the spline.
    void NewSpline();
    // Inserts k before knot where (appends for -1 or an index past the end);
    // answers the new knot's index.
    int AddKnot(const SplineKnot& k, int where = -1);
    bool DeleteKnot(int i);
    const SplineKnot& GetKnot(int i) const;
    void SetKnot(int i, const SplineKnot& k);
    Point3 GetKnotPoint(int i) const { return GetKnot(i).knot; }
    MtlID GetMatID(int seg) const;
    void SetMatID(int seg, MtlID id);
    // The point and the tangent at parameter u (0..1) of segment seg.
    Point3 InterpBezier3D(int seg, float u) const;
    Point3 TangentBezier3D(int seg, float u) const;
    // Length of one segment and of the whole spline, measured along the
    // curve in small straight steps.
    float SegmentLength(int seg) const;
    float SplineLength() const;
    // The point and the unit tangent (zero where the curve does not move) at
    // parameter u (clamped to 0..1) of the spline or of one segment, u of
    // either parameter type. The spline form needs a segment; the segment
    // forms throw for a bad segment like InterpBezier3D.
    Point3 InterpCurve3D(float u, int ptype = PARAM_SIMPLE) const;
    Point3 TangentCurve3D(float u, int ptype = PARAM_SIMPLE) const;
    Point3 InterpPiece3D(int seg, float u, int ptype = PARAM_SIMPLE) const;
    Point3 TangentPiece3D(int seg, float u, int ptype = PARAM_SIMPLE) const;
    // True when both handles of the segment lie on its chord.
    bool IsStraight(int seg) const;
    void Transform(const Matrix3& tm);

    bool operator==(const Spline3D& o) const { return closed_ == o.closed_ && knots_ == o.knots_; }
    bool operator!=(const Spline3D& o) const { return !(*this == o); }

private:
    std::size_t CheckedSegment(int seg) const;
    // The segment and its own Bezier parameter at spline parameter u.
    void Locate(float u, int ptype, int& seg, float& segU) const;
    // The Bezier parameter at which the segment's length reaches fraction f.
    float ByLength(int seg, float f) const;

    std::vector<SplineKnot> knots_;
    bool closed_ = false;
};
