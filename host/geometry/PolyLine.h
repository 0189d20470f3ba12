// One interpolated curve of a poly-shape: a run of points joined by straight
// segments, open or closed. Segment i starts at point i and carries that
// point's material ID.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Types.h"

#include <vector>

class HOST_API PolyPt {
public:
    PolyPt() = default;
    explicit PolyPt(const Point3& point, MtlID mat = 0) : p(point), matID(mat) {}

    Point3 p;
    MtlID matID = 0;
};

class HOST_API PolyLine {
public:
    int numPts() const { return static_cast<int>(pts_.size()); }
    // Segments: one per point when closed, one less when open; 0 without points.
    int Segments() const;
    bool IsClosed() const { return closed_; }
    void Close() { closed_ = true; }
    void Open() { closed_ = false; }
    void Append(const PolyPt& pt) { pts_.push_back(pt); }
    // Throws OutOfRangeException for an index outside the line.
    const PolyPt& GetPt(int i) const;
    // The material ID of segment seg, which is that of its first point; both
    // throw OutOfRangeException for an index outside the line.
    MtlID GetMatID(int seg) const;
    void SetPtMatID(int pt, MtlID id);
    void Transform(const Matrix3& tm);
    // Newell's normal of the outline, unnormalised: it points to the side
    // from which the points run counter-clockwise. Zero for fewer than three points.
    Point3 OutlineNormal() const;

private:
    std::vector<PolyPt> pts_;
    bool closed_ = false;
};
