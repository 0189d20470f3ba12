/*
 * Builds, combines and inverts affine transforms held as four rows. The products and the inverse
 * rest on VectorTransform, which weighs rows 0 to 2 by a vector's components; transforming a point
 * adds row 3 to that. The in-place rotations multiply by a freshly built matrix, so they turn the
 * translation as well as the axes.
 */
#include "host/foundation/Matrix3.h"

#include <cmath>

const Matrix3 idTM;

Matrix3::Matrix3() { IdentityMatrix(); }

Matrix3::Matrix3(bool identity) {
    if (identity) IdentityMatrix();
}

Matrix3::Matrix3(const Point3& r0, const Point3& r1, const Point3& r2, const Point3& r3) : rows_{r0, r1, r2, r3} {}

void Matrix3::IdentityMatrix() {
    rows_[0] = Point3(1, 0, 0);
    rows_[1] = Point3(0, 1, 0);
    rows_[2] = Point3(0, 0, 1);
    rows_[3] = Point3(0, 0, 0);
}

bool Matrix3::IsIdentity() const { return *this == Matrix3(); }

void Matrix3::Translate(const Point3& p) { rows_[3] += p; }

// Same as multiplying by ScaleMatrix(s) on the right, except that row 3 is left alone unless trans
// is set: with s = (2, 2, 2), a translation of (10, 0, 0) becomes (20, 0, 0) only then.
void Matrix3::Scale(const Point3& s, bool trans) {
    for (int r = 0; r < (trans ? 4 : 3); ++r) {
        rows_[r].x *= s.x;
        rows_[r].y *= s.y;
        rows_[r].z *= s.z;
    }
}

void Matrix3::RotateX(float angle) { *this = *this * RotateXMatrix(angle); }
void Matrix3::RotateY(float angle) { *this = *this * RotateYMatrix(angle); }
void Matrix3::RotateZ(float angle) { *this = *this * RotateZMatrix(angle); }

Matrix3 Matrix3::operator*(const Matrix3& b) const {
    Matrix3 r(false);
    for (int i = 0; i < 3; ++i) r.rows_[i] = b.VectorTransform(rows_[i]);
    // Row 3 is a position, so it also takes b's translation; the axes above are directions and
    // must not.
    r.rows_[3] = rows_[3] * b;
    return r;
}

bool Matrix3::operator==(const Matrix3& b) const {
    for (int i = 0; i < 4; ++i)
        if (rows_[i] != b.rows_[i]) return false;
    return true;
}

bool Matrix3::Equals(const Matrix3& b, float eps) const {
    for (int i = 0; i < 4; ++i)
        if (!rows_[i].Equals(b.rows_[i], eps)) return false;
    return true;
}

Point3 Matrix3::VectorTransform(const Point3& v) const { return rows_[0] * v.x + rows_[1] * v.y + rows_[2] * v.z; }

Point3 operator*(const Point3& p, const Matrix3& m) { return m.VectorTransform(p) + m.GetTrans(); }

Matrix3 Inverse(const Matrix3& m) {
    const Point3& a = m[0];
    const Point3& b = m[1];
    const Point3& c = m[2];
    const float det = DotProd(a, CrossProd(b, c));
    // Only an exact zero counts as singular, but a determinant too small for a float ends up as
    // one, as for a uniform scale of 1e-16.
    if (det == 0.0f) return Matrix3(false);
    const float inv = 1.0f / det;
    // Inverse of the 3x3 part: the adjugate's columns are the cross products.
    const Point3 bc = CrossProd(b, c) * inv;
    const Point3 ca = CrossProd(c, a) * inv;
    const Point3 ab = CrossProd(a, b) * inv;
    Matrix3 r(Point3(bc.x, ca.x, ab.x), Point3(bc.y, ca.y, ab.y), Point3(bc.z, ca.z, ab.z), Point3());
    // From q = p * A + t follows p = q * inverse(A) - t * inverse(A). VectorTransform reads only
    // rows 0 to 2, which are already set. A uniform scale of 2 with translation (10, 0, 0) gives a
    // scale of 0.5 and (-5, 0, 0).
    r.SetTrans(-r.VectorTransform(m.GetTrans()));
    return r;
}

Matrix3 TransMatrix(const Point3& p) {
    Matrix3 m;
    m.SetTrans(p);
    return m;
}

Matrix3 ScaleMatrix(const Point3& s) {
    return Matrix3(Point3(s.x, 0, 0), Point3(0, s.y, 0), Point3(0, 0, s.z), Point3());
}

Matrix3 RotateXMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Matrix3(Point3(1, 0, 0), Point3(0, c, s), Point3(0, -s, c), Point3());
}

// The minus sign is in the first row here, so that a positive angle, in radians, turns Z towards
// X, just as RotateXMatrix turns Y towards Z.
Matrix3 RotateYMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Matrix3(Point3(c, 0, -s), Point3(0, 1, 0), Point3(s, 0, c), Point3());
}

Matrix3 RotateZMatrix(float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return Matrix3(Point3(c, s, 0), Point3(-s, c, 0), Point3(0, 0, 1), Point3());
}
