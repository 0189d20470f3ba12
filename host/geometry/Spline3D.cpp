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
    return CrossProd(p - a, chord).Length() / len <= 1e-5f * std::max(1.0f, len);
}
}  // namespace

int Spline3D::Segments() const {
    const int n = KnotCount();
    if (n == 0) return 0;
    return closed_ ? n : n - 1;
}

void Spline3D::NewSpline() {
    knots_.clear();
    closed_ = false;
}

int Spline3D::AddKnot(const SplineKnot& k, int where) {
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
    GetKnot(i);
    knots_[static_cast<std::size_t>(i)] = k;
}

std::size_t Spline3D::CheckedSegment(int seg) const {
    if (seg < 0 || seg >= Segments()) throw OutOfRangeException(kSplineIndexMessage);
    return static_cast<std::size_t>(seg);
}

MtlID Spline3D::GetMatID(int seg) const { return knots_[CheckedSegment(seg)].matID; }

void Spline3D::SetMatID(int seg, MtlID id) { knots_[CheckedSegment(seg)].matID = id; }

Point3 Spline3D::InterpBezier3D(int seg, float u) const {
    const std::size_t i = CheckedSegment(seg);
    const SplineKnot& a = knots_[i];
    const SplineKnot& b = knots_[(i + 1) % knots_.size()];
    const float s = 1.0f - u;
    return a.knot * (s * s * s) + a.outVec * (3.0f * s * s * u) + b.inVec * (3.0f * s * u * u) + b.knot * (u * u * u);
}

Point3 Spline3D::TangentBezier3D(int seg, float u) const {
    const std::size_t i = CheckedSegment(seg);
    const SplineKnot& a = knots_[i];
    const SplineKnot& b = knots_[(i + 1) % knots_.size()];
    const float s = 1.0f - u;
    return (a.outVec - a.knot) * (3.0f * s * s) + (b.inVec - a.outVec) * (6.0f * s * u) +
           (b.knot - b.inVec) * (3.0f * u * u);
}

bool Spline3D::IsStraight(int seg) const {
    const std::size_t i = CheckedSegment(seg);
    const SplineKnot& a = knots_[i];
    const SplineKnot& b = knots_[(i + 1) % knots_.size()];
    return OnChord(a.outVec, a.knot, b.knot) && OnChord(b.inVec, a.knot, b.knot);
}

void Spline3D::Transform(const Matrix3& tm) {
    for (SplineKnot& k : knots_) {
        k.knot = k.knot * tm;
        k.inVec = k.inVec * tm;
        k.outVec = k.outVec * tm;
    }
}
