/*
 * Evaluates a spline of cubic Bezier segments, by plain parameter or by distance travelled. A
 * segment runs from its knot to the next, back to knot 0 at the end of a closed spline, and is
 * shaped by the first knot's outVec and the second's inVec. The curve calls let Locate find the
 * segment and the parameter within it, then evaluate that segment. Under PARAM_NORMALIZED the
 * distance is turned into a parameter by ByLength, which must measure in the same steps as
 * SegmentLength.
 */
#include "host/geometry/Spline3D.h"

#include "host/foundation/Exceptions.h"

#include <algorithm>
#include <cmath>

namespace {
const wchar_t* const kSplineIndexMessage = L"Invalid index passed into a Tavlo SDK Spline3D accessor";

bool OnChord(const Point3& p, const Point3& a, const Point3& b) {
    const Point3 chord = b - a;
    const float len = chord.Length();
    if (len == 0.0f) return (p - a).Length() <= 1e-6f;
    // The cross product over the chord's length is the distance from the endless line through a
    // and b, so a point beyond the ends passes too. The tolerance is 1e-5 for chords up to 1 and
    // grows with the length, to 1e-3 at 100.
    return CrossProd(p - a, chord).Length() / len <= 1e-5f * std::max(1.0f, len);
}
}  // namespace

int Spline3D::Segments() const {
    const int n = KnotCount();
    // Without this an open spline with no knots would count -1 segments. Four knots make three
    // segments when open and four when closed.
    if (n == 0) return 0;
    return closed_ ? n : n - 1;
}

void Spline3D::NewSpline() {
    knots_.clear();
    closed_ = false;
}

int Spline3D::AddKnot(const SplineKnot& k, int where) {
    // An existing index inserts before that knot; a negative or too large one appends.
    if (where < 0 || where >= KnotCount()) {
        knots_.push_back(k);
        return KnotCount() - 1;
    }
    knots_.insert(knots_.begin() + where, k);
    return where;
}

bool Spline3D::DeleteKnot(int i) {
    if (i < 0 || i >= KnotCount()) return false;
    knots_.erase(knots_.begin() + i);
    return true;
}

const SplineKnot& Spline3D::GetKnot(int i) const {
    if (i < 0 || i >= KnotCount()) throw OutOfRangeException(kSplineIndexMessage);
    return knots_[static_cast<std::size_t>(i)];
}

void Spline3D::SetKnot(int i, const SplineKnot& k) {
    // Called only for its range check.
    GetKnot(i);
    knots_[static_cast<std::size_t>(i)] = k;
}

std::size_t Spline3D::CheckedSegment(int seg) const {
    if (seg < 0 || seg >= Segments()) throw OutOfRangeException(kSplineIndexMessage);
    return static_cast<std::size_t>(seg);
}

// The material sits on the knot that starts the segment. The last knot of an open spline starts
// none, so its index is refused.
MtlID Spline3D::GetMatID(int seg) const { return knots_[CheckedSegment(seg)].matID; }

void Spline3D::SetMatID(int seg, MtlID id) { knots_[CheckedSegment(seg)].matID = id; }

Point3 Spline3D::InterpBezier3D(int seg, float u) const {
    const std::size_t i = CheckedSegment(seg);
    const SplineKnot& a = knots_[i];
    const SplineKnot& b = knots_[(i + 1) % knots_.size()];
    const float s = 1.0f - u;
    // The four weights add up to 1; at u = 0.5 they are 1/8, 3/8, 3/8 and 1/8. u is not clamped
    // here, which is left to the callers.
    return a.knot * (s * s * s) + a.outVec * (3.0f * s * s * u) + b.inVec * (3.0f * s * u * u) + b.knot * (u * u * u);
}

Point3 Spline3D::TangentBezier3D(int seg, float u) const {
    const std::size_t i = CheckedSegment(seg);
    const SplineKnot& a = knots_[i];
    const SplineKnot& b = knots_[(i + 1) % knots_.size()];
    const float s = 1.0f - u;
    // The derivative, not a unit vector. At u = 0 it is three times outVec - knot, so it vanishes
    // when the handle sits on its knot.
    return (a.outVec - a.knot) * (3.0f * s * s) + (b.inVec - a.outVec) * (6.0f * s * u) +
           (b.knot - b.inVec) * (3.0f * u * u);
}

namespace {
constexpr int kLengthSteps = 32;  // straight steps per segment when measuring
float Clamp01(float u) { return std::min(1.0f, std::max(0.0f, u)); }
}  // namespace

float Spline3D::SegmentLength(int seg) const {
    float length = 0.0f;
    Point3 prev = InterpBezier3D(seg, 0.0f);
    for (int k = 1; k <= kLengthSteps; ++k) {
        const Point3 p = InterpBezier3D(seg, static_cast<float>(k) / kLengthSteps);
        length += (p - prev).Length();
        prev = p;
    }
    return length;
}

float Spline3D::SplineLength() const {
    float length = 0.0f;
    for (int seg = 0; seg < Segments(); ++seg) length += SegmentLength(seg);
    return length;
}

float Spline3D::ByLength(int seg, float f) const {
    const float goal = Clamp01(f) * SegmentLength(seg);
    float length = 0.0f;
    Point3 prev = InterpBezier3D(seg, 0.0f);
    for (int k = 1; k <= kLengthSteps; ++k) {
        const Point3 p = InterpBezier3D(seg, static_cast<float>(k) / kLengthSteps);
        const float step = (p - prev).Length();
        // Finds the step in which the goal falls and divides that step in proportion; a step of no
        // length is passed over to avoid dividing by zero. With 32 equal steps of length 1 and f =
        // 0.25 the goal is 8, reached at k = 8, and the answer is (7 + 1) / 32 = 0.25.
        if (length + step >= goal && step > 0.0f)
            return (static_cast<float>(k - 1) + (goal - length) / step) / kLengthSteps;
        length += step;
        prev = p;
    }
    // Reached when the segment has no length or rounding leaves the sum just short of the goal.
    return 1.0f;
}

void Spline3D::Locate(float u, int ptype, int& seg, float& segU) const {
    const int segments = Segments();
    if (segments == 0) throw OutOfRangeException(kSplineIndexMessage);
    u = Clamp01(u);
    if (ptype == PARAM_NORMALIZED) {
        const float goal = u * SplineLength();
        float length = 0.0f;
        // Stops before the last segment, which takes whatever is left, so seg stays valid despite
        // rounding. With lengths 2 and 6 and u = 0.5 the goal is 4: segment 0 falls short, and
        // segment 1 is entered at 2/6 of its length.
        for (seg = 0; seg < segments - 1; ++seg) {
            const float l = SegmentLength(seg);
            if (length + l >= goal) break;
            length += l;
        }
        const float l = SegmentLength(seg);
        segU = l > 0.0f ? ByLength(seg, (goal - length) / l) : 0.0f;
        return;
    }
    const float scaled = u * static_cast<float>(segments);
    // u = 1 would land one past the end, so it is held to the last segment, where segU becomes 1.
    // With four segments u = 0.625 scales to 2.5, which is segment 2 at 0.5.
    seg = std::min(segments - 1, static_cast<int>(scaled));
    segU = Clamp01(scaled - static_cast<float>(seg));
}

Point3 Spline3D::InterpCurve3D(float u, int ptype) const {
    int seg = 0;
    float segU = 0.0f;
    Locate(u, ptype, seg, segU);
    return InterpBezier3D(seg, segU);
}

Point3 Spline3D::TangentCurve3D(float u, int ptype) const {
    int seg = 0;
    float segU = 0.0f;
    Locate(u, ptype, seg, segU);
    // segU is already a plain parameter; passing ptype on would convert it by length a second
    // time.
    return TangentPiece3D(seg, segU, PARAM_SIMPLE);
}

Point3 Spline3D::InterpPiece3D(int seg, float u, int ptype) const {
    return InterpBezier3D(seg, ptype == PARAM_NORMALIZED ? ByLength(seg, u) : Clamp01(u));
}

Point3 Spline3D::TangentPiece3D(int seg, float u, int ptype) const {
    const Point3 d = TangentBezier3D(seg, ptype == PARAM_NORMALIZED ? ByLength(seg, u) : Clamp01(u));
    const float len = d.Length();
    // A derivative of zero has no direction, so a default point is answered instead of dividing by
    // zero.
    return len > 0.0f ? d / len : Point3();
}

bool Spline3D::IsStraight(int seg) const {
    const std::size_t i = CheckedSegment(seg);
    const SplineKnot& a = knots_[i];
    const SplineKnot& b = knots_[(i + 1) % knots_.size()];
    return OnChord(a.outVec, a.knot, b.knot) && OnChord(b.inVec, a.knot, b.knot);
}

void Spline3D::Transform(const Matrix3& tm) {
    // Handles are stored as positions, not as offsets from the knot, so they take the same full
    // transform.
    for (SplineKnot& k : knots_) {
        k.knot = k.knot * tm;
        k.inVec = k.inVec * tm;
        k.outVec = k.outVec * tm;
    }
}
