// The newer graphics' 4 x 4 matrix, in the same row-vector convention as
// Matrix3: a point is transformed as [p 1] * M, and A * B applies A first.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"

namespace TavloSDK {
namespace Graphics {

class HOST_API Matrix44 {
public:
    float m[4][4];

    Matrix44();  // identity
    void MakeIdentity();
    bool IsIdentity() const;

    Matrix44 operator*(const Matrix44& b) const;
    bool operator==(const Matrix44& b) const;
    bool operator!=(const Matrix44& b) const { return !(*this == b); }
    // The point transformed (with the projective divide when the last column
    // is not (0, 0, 0, 1)).
    Point3 TransformPoint(const Point3& p) const;
};

// The same transform as a Matrix44.
HOST_API void TavloWorldMatrixToMatrix44(Matrix44& outMatrix, const Matrix3& inMatrix);

}  // namespace Graphics
}  // namespace TavloSDK
