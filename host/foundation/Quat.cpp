/*
 * Converts rotations between angle-axis, matrix and quaternion form, and composes, compares and
 * blends them. Matrices follow the row-vector convention, so the signs used to read a quaternion
 * out of a matrix mirror those MakeMatrix writes, and the two must change together. Normalized is
 * the common step: matrix extraction, MakeMatrix and Slerp go through it, so operands that have
 * drifted from unit length still give rotations.
 */
#include "host/foundation/Quat.h"

#include "host/foundation/AngAxis.h"

#include <cmath>

Quat::Quat(const AngAxis& aa) {
    const Point3 axis = Normalize(aa.axis);
    // A quaternion holds half the angle, since it acts twice on a vector: half a turn about z
    // gives z = sin(90 degrees) = 1 and w = 0.
    const float half = aa.angle * 0.5f;
    const float s = std::sin(half);
    x = axis.x * s;
    y = axis.y * s;
    z = axis.z * s;
    w = std::cos(half);
}

Quat::Quat(const Matrix3& tm) {
    // Rotation rows of the row-vector matrix: row i is where axis i goes.
    const Point3 r0 = Normalize(tm.GetRow(0));
    const Point3 r1 = Normalize(tm.GetRow(1));
    const Point3 r2 = Normalize(tm.GetRow(2));
    // The matrix read column-wise is the usual column-vector rotation m[i][j] = r_j[i].
    const float m00 = r0.x, m11 = r1.y, m22 = r2.z;
    const float trace = m00 + m11 + m22;
    // For a rotation, trace + 1 is 4w², so a positive trace keeps the divisor s = 4w well away
    // from zero; the identity has trace 3, s = 4, w = 1. Otherwise the largest diagonal entry
    // picks the component to divide by. Half a turn about x has diagonal (1, -1, -1), which gives
    // s = 4 and x = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        w = 0.25f * s;
        x = (r1.z - r2.y) / s;
        y = (r2.x - r0.z) / s;
        z = (r0.y - r1.x) / s;
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        w = (r1.z - r2.y) / s;
        x = 0.25f * s;
        y = (r1.x + r0.y) / s;
        z = (r2.x + r0.z) / s;
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        w = (r2.x - r0.z) / s;
        x = (r1.x + r0.y) / s;
        y = 0.25f * s;
        z = (r2.y + r1.z) / s;
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        w = (r0.y - r1.x) / s;
        x = (r2.x + r0.z) / s;
        y = (r2.y + r1.z) / s;
        z = 0.25f * s;
    }
    *this = Normalized();
}

// Exact test without tolerance; w = -1 counts too because a quaternion and its negative are the
// same rotation.
bool Quat::IsIdentity() const { return x == 0.0f && y == 0.0f && z == 0.0f && (w == 1.0f || w == -1.0f); }

Quat Quat::Normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    // A zero quaternion becomes no rotation instead of dividing by zero.
    if (len <= 0.0f) return Quat();
    return Quat(x / len, y / len, z / len, w / len);
}

void Quat::MakeMatrix(Matrix3& tm) const {
    // The products below give a rotation only for unit length. A quarter turn about z has z = w =
    // 0.7071, so row 0 comes out as (0, 1, 0): x goes to y.
    const Quat q = Normalized();
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    tm.SetRow(0, Point3(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)));
    tm.SetRow(1, Point3(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)));
    tm.SetRow(2, Point3(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)));
    tm.SetRow(3, Point3());
}

Matrix3 Quat::ToMatrix() const {
    Matrix3 tm;
    MakeMatrix(tm);
    return tm;
}

Quat Quat::operator*(const Quat& q) const {
    // Row vectors: this rotation first, then q, which is the Hamilton product q * this.
    const Quat& a = q;
    const Quat& b = *this;
    return Quat(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

bool Quat::Equals(const Quat& q, float eps) const {
    const auto near = [eps](float a, float b) { return std::fabs(a - b) <= eps; };
    const bool same = near(x, q.x) && near(y, q.y) && near(z, q.z) && near(w, q.w);
    // Compared with both signs, as q and -q turn alike.
    const bool opposite = near(x, -q.x) && near(y, -q.y) && near(z, -q.z) && near(w, -q.w);
    return same || opposite;
}

Quat Slerp(const Quat& from, const Quat& to, float t) {
    const Quat a = from.Normalized();
    Quat b = to.Normalized();
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (cosTheta < 0.0f) {  // the shorter arc
        // Negating b keeps its rotation but makes the angle between the two at most 90 degrees.
        b = Quat(-b.x, -b.y, -b.z, -b.w);
        cosTheta = -cosTheta;
    }
    float wa = 1.0f - t, wb = t;
    // Close to parallel, sin(theta) nears zero and rounding can push the cosine past 1, where acos
    // fails. Within about 1.8 degrees the linear weights stay, and the final normalisation
    // restores unit length.
    if (cosTheta < 0.9995f) {
        const float theta = std::acos(cosTheta);
        const float s = std::sin(theta);
        wa = std::sin((1.0f - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return Quat(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w).Normalized();
}
