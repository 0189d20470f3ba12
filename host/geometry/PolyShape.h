// A shape made of interpolated lines, as a Bezier shape becomes when its
// curves are stepped into straight segments for drawing, capping or
// rendering.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/HeapOperators.h"
#include "host/geometry/PolyLine.h"

#include <vector>

class HOST_API PolyShape : public TavloHeapOperators {
public:
    int numLines() const { return static_cast<int>(lines_.size()); }
    // Removes every line.
    void NewShape() { lines_.clear(); }
    // Appends an empty open line and answers it; the reference holds until
    // the next line is added or the shape is emptied.
    PolyLine& NewLine();
    // Throws OutOfRangeException for an index outside the shape.
    const PolyLine& GetLine(int i) const;
    PolyLine& GetLine(int i);
    void Transform(const Matrix3& tm);
    // Total number of points over all lines.
    int TotalPoints() const;
    // The box of every line's points, transformed by tm when given.
    Box3 BoundingBox(const Matrix3* tm = nullptr) const;

private:
    std::vector<PolyLine> lines_;
};
