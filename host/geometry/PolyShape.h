// A shape made of interpolated lines, as a Bezier shape becomes when its
// curves are stepped into straight segments for drawing, capping or
// rendering.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/HeapOperators.h"
#include "host/geometry/PolyLine.h"
#include "host/geometry/ShapeHierarchy.h"

#include <vector>

class MeshCapInfo;
class PatchCapInfo;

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

    // Works out the caps of the closed lines (see host/geometry/ShapeMeshing.h
    // for how a line is capped) into capInfo, replacing what it held.
    // Answers 1 when some line was capped, 0 when none could be or the cap
    // type is not one the host makes (only CAPTYPE_MORPH).
    int MakeCap(TimeValue t, MeshCapInfo& capInfo, int capType);
    int MakeCap(TimeValue t, PatchCapInfo& capInfo);
    // Which closed lines lie inside which. Every line has an entry whose data
    // is its index, under the smallest closed line that holds it (open lines
    // and lines inside none at the top, parents before children). A reverse
    // bit is set for a line that runs the wrong way for its depth: lines at
    // an even depth should run like their outermost ancestor, those at an odd
    // depth (holes) the other way. Fills hier and answers it when given;
    // otherwise answers the shape's own, valid until the next call.
    ShapeHierarchy& OrganizeCurves(TimeValue t, ShapeHierarchy* hier = nullptr);

private:
    std::vector<PolyLine> lines_;
    ShapeHierarchy hierarchy_;
};
