/*
 * Multiplies, compares and applies full 4 x 4 matrices element by element, and widens a Matrix3
 * into one. Comparisons, IsIdentity included, are exact, with no tolerance for rounding.
 */
#include "host/foundation/Matrix44.h"

namespace TavloSDK {
namespace Graphics {

Matrix44::Matrix44() : m{} { MakeIdentity(); }

void Matrix44::MakeIdentity() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m[r][c] = r == c ? 1.0f : 0.0f;
}

bool Matrix44::IsIdentity() const { return *this == Matrix44(); }

Matrix44 Matrix44::operator*(const Matrix44& b) const {
    Matrix44 out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += m[r][k] * b.m[k][c];
            out.m[r][c] = sum;
        }
    return out;
}

bool Matrix44::operator==(const Matrix44& b) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (m[r][c] != b.m[r][c]) return false;
    return true;
}

Point3 Matrix44::TransformPoint(const Point3& p) const {
    float out[4];
    for (int c = 0; c < 4; ++c) out[c] = p.x * m[0][c] + p.y * m[1][c] + p.z * m[2][c] + m[3][c];
    const Point3 q(out[0], out[1], out[2]);
    // out[3] is the point's fourth coordinate: (4, 2, 0) with 2 there becomes (2, 1, 0). A value
    // of 1 needs no division, and with 0, where none is possible, the undivided coordinates are
    // returned.
    return out[3] != 0.0f && out[3] != 1.0f ? q / out[3] : q;
}

void TavloWorldMatrixToMatrix44(Matrix44& outMatrix, const Matrix3& inMatrix) {
    for (int r = 0; r < 4; ++r) {
        const Point3& row = inMatrix.GetRow(r);
        outMatrix.m[r][0] = row.x;
        outMatrix.m[r][1] = row.y;
        outMatrix.m[r][2] = row.z;
        // A Matrix3 has no fourth column; (0, 0, 0, 1) keeps the transform affine, so
        // TransformPoint does not divide.
        outMatrix.m[r][3] = r == 3 ? 1.0f : 0.0f;
    }
}

}  // namespace Graphics
}  // namespace TavloSDK
