/*
 * Answers questions about a run of points whose materials are stored on the points but read by
 * segment. Segments sets the range GetMatID accepts, so the last point of an open line may hold a
 * material that no segment shows.
 */
#include "host/geometry/PolyLine.h"

#include "host/foundation/Exceptions.h"

int PolyLine::Segments() const {
    const int n = numPts();
    if (n == 0) return 0;
    return closed_ ? n : n - 1;
}

const PolyPt& PolyLine::GetPt(int i) const {
    if (i < 0 || i >= numPts()) throw OutOfRangeException(L"Invalid index passed into a Tavlo SDK PolyLine accessor");
    return pts_[static_cast<std::size_t>(i)];
}

MtlID PolyLine::GetMatID(int seg) const {
    if (seg < 0 || seg >= Segments())
        throw OutOfRangeException(L"Invalid segment passed into a Tavlo SDK PolyLine accessor");
    return pts_[static_cast<std::size_t>(seg)].matID;
}

void PolyLine::SetPtMatID(int pt, MtlID id) {
    if (pt < 0 || pt >= numPts()) throw OutOfRangeException(L"Invalid index passed into a Tavlo SDK PolyLine accessor");
    pts_[static_cast<std::size_t>(pt)].matID = id;
}

void PolyLine::Transform(const Matrix3& tm) {
    for (PolyPt& pt : pts_) pt.p = pt.p * tm;
}

Point3 PolyLine::OutlineNormal() const {
    Point3 n;
    if (pts_.size() < 3) return n;
    // Takes in the edge from last point to first even when the line is open. For a flat outline
    // the length is twice the area: a counter-clockwise unit square in xy gives (0, 0, 2).
    for (std::size_t i = 0; i < pts_.size(); ++i) {
        const Point3& a = pts_[i].p;
        const Point3& b = pts_[(i + 1) % pts_.size()].p;
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}
