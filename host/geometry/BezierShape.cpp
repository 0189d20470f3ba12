/*
 * Keeps the splines of a shape side by side with their knot and segment selections: entry i of
 * each vector belongs to spline i, and the whole-spline selection has one bit per spline. Methods
 * that add or remove splines change these containers together and drop the cached poly-shape,
 * which ReadyCachedPolyShape builds anew through MakePolyShape. Copies and moves take the cache
 * along with the splines.
 */
#include "host/geometry/BezierShape.h"

#include "host/foundation/Exceptions.h"

namespace {
const wchar_t* const kShapeIndexMessage = L"Invalid index passed into a Tavlo SDK BezierShape accessor";
}  // namespace

BezierShape::BezierShape() = default;
BezierShape::BezierShape(const BezierShape& o) = default;
BezierShape::BezierShape(BezierShape&& o) noexcept = default;
BezierShape& BezierShape::operator=(const BezierShape& o) = default;
BezierShape& BezierShape::operator=(BezierShape&& o) noexcept = default;
BezierShape::~BezierShape() = default;

Spline3D* BezierShape::GetSpline(int i) {
    return i >= 0 && i < SplineCount() ? &splines_[static_cast<std::size_t>(i)] : nullptr;
}

const Spline3D* BezierShape::GetSpline(int i) const { return const_cast<BezierShape*>(this)->GetSpline(i); }

Spline3D* BezierShape::NewSpline() {
    splines_.emplace_back();
    vertSel_.emplace_back();
    segSel_.emplace_back();
    // True keeps the bits already set, so adding a spline does not lose the selection of the
    // others.
    polySel_.SetSize(SplineCount(), true);
    InvalidateGeomCache();
    return &splines_.back();
}

bool BezierShape::DeleteSpline(int i) {
    if (i < 0 || i >= SplineCount()) return false;
    splines_.erase(splines_.begin() + i);
    vertSel_.erase(vertSel_.begin() + i);
    segSel_.erase(segSel_.begin() + i);
    // Bits above i move down one place.
    BitArray moved(SplineCount());
    // SplineCount() is already the new count here. With spline 1 of 4 deleted, new bits 0, 1, 2
    // come from old bits 0, 2, 3.
    for (int s = 0; s < SplineCount(); ++s) moved.Set(s, polySel_[s < i ? s : s + 1]);
    polySel_ = moved;
    InvalidateGeomCache();
    return true;
}

void BezierShape::NewShape() {
    splines_.clear();
    vertSel_.clear();
    segSel_.clear();
    polySel_.SetSize(0);
    InvalidateGeomCache();
}

BezierShape& BezierShape::operator+=(const BezierShape& from) {
    // A vector cannot insert a range of its own elements, since growing would move them while they
    // are read; appending a shape to itself therefore goes through a copy.
    if (&from == this) {
        const BezierShape copy(from);
        return *this += copy;
    }
    const int first = SplineCount();
    splines_.insert(splines_.end(), from.splines_.begin(), from.splines_.end());
    vertSel_.insert(vertSel_.end(), from.vertSel_.begin(), from.vertSel_.end());
    segSel_.insert(segSel_.end(), from.segSel_.begin(), from.segSel_.end());
    polySel_.SetSize(SplineCount(), true);
    // Appending 3 splines to 2 gives first = 2, so from's bits 0 to 2 land on bits 2 to 4.
    for (int s = 0; s < from.SplineCount(); ++s) polySel_.Set(first + s, from.polySel_[s]);
    InvalidateGeomCache();
    return *this;
}

void BezierShape::Transform(const Matrix3& tm) {
    for (Spline3D& s : splines_) s.Transform(tm);
    InvalidateGeomCache();
}

void BezierShape::UpdateSels(bool save) {
    for (std::size_t i = 0; i < splines_.size(); ++i) {
        vertSel_[i].SetSize(splines_[i].KnotCount(), save);
        segSel_[i].SetSize(splines_[i].Segments(), save);
    }
    polySel_.SetSize(SplineCount(), save);
}

BitArray& BezierShape::VertSel(int i) {
    if (i < 0 || i >= SplineCount()) throw OutOfRangeException(kShapeIndexMessage);
    return vertSel_[static_cast<std::size_t>(i)];
}

BitArray& BezierShape::SegSel(int i) {
    if (i < 0 || i >= SplineCount()) throw OutOfRangeException(kShapeIndexMessage);
    return segSel_[static_cast<std::size_t>(i)];
}

void BezierShape::InvalidateGeomCache() { polyCache_.reset(); }

void BezierShape::ReadyCachedPolyShape() {
    // A cache that is present is taken as current. It holds points for the value steps had when it
    // was built, so a change of steps needs InvalidateGeomCache too.
    if (polyCache_) return;
    polyCache_.emplace();
    MakePolyShape(*polyCache_);
}

void BezierShape::MakePolyShape(PolyShape& out, int stepCount, bool optimize) const {
    out.NewShape();
    const int inner = stepCount < 0 ? (steps < 0 ? 0 : steps) : stepCount;
    for (const Spline3D& spline : splines_) {
        // A spline without knots gives no line, so line numbers in out can lie below the spline
        // numbers.
        if (spline.KnotCount() == 0) continue;
        PolyLine& line = out.NewLine();
        for (int seg = 0; seg < spline.Segments(); ++seg) {
            const MtlID mat = spline.GetMatID(seg);
            line.Append(PolyPt(spline.GetKnotPoint(seg), mat));
            if (optimize && spline.IsStraight(seg)) continue;
            // Parameters 0 and 1 are left out because they are the knots. With inner = 3 the
            // points lie at 0.25, 0.5 and 0.75; an open spline of 2 segments then gives 2 * 4 + 1
            // = 9 points.
            for (int k = 1; k <= inner; ++k)
                line.Append(
                    PolyPt(spline.InterpBezier3D(seg, static_cast<float>(k) / static_cast<float>(inner + 1)), mat));
        }
        if (spline.Closed()) {
            line.Close();
        } else {
            const int last = spline.KnotCount() - 1;
            // No segment starts at the last knot of an open spline, so the material ID is read
            // from the knot itself.
            line.Append(PolyPt(spline.GetKnotPoint(last), spline.GetKnot(last).matID));
        }
    }
}
