#include "host/geometry/PolyShape.h"

#include "host/foundation/Exceptions.h"

PolyLine& PolyShape::NewLine() {
    lines_.emplace_back();
    return lines_.back();
}

const PolyLine& PolyShape::GetLine(int i) const {
    if (i < 0 || i >= numLines()) throw OutOfRangeException(L"Invalid index passed into a Tavlo SDK PolyShape accessor");
    return lines_[static_cast<std::size_t>(i)];
}

PolyLine& PolyShape::GetLine(int i) {
    return const_cast<PolyLine&>(static_cast<const PolyShape*>(this)->GetLine(i));
}

void PolyShape::Transform(const Matrix3& tm) {
    for (PolyLine& line : lines_) line.Transform(tm);
}

int PolyShape::TotalPoints() const {
    int n = 0;
    for (const PolyLine& line : lines_) n += line.numPts();
    return n;
}

Box3 PolyShape::BoundingBox(const Matrix3* tm) const {
    Box3 box;
    for (const PolyLine& line : lines_)
        for (int k = 0; k < line.numPts(); ++k) box += tm ? line.GetPt(k).p * *tm : line.GetPt(k).p;
    return box;
}
