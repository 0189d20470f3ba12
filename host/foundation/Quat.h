// A rotation as a unit quaternion (x, y, z the vector part, w the scalar
// part). A quaternion made from an angle about an axis turns counterclockwise
// about that axis when the axis points at the viewer, the same sense as
// RotateXMatrix and its siblings.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Point3.h"

class AngAxis;

class HOST_API Quat {
public:
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    Quat() = default;  // no rotation
    Quat(float qx, float qy, float qz, float qw) : x(qx), y(qy), z(qz), w(qw) {}
    explicit Quat(const AngAxis& aa);
    // The rotation part of tm; its rows are normalised first, so a scaled
    // transform gives its rotation.
    explicit Quat(const Matrix3& tm);

    bool IsIdentity() const;
    Quat Normalized() const;
    // The rotation matrix, no translation.
    void MakeMatrix(Matrix3& tm) const;
    Matrix3 ToMatrix() const;

    // This rotation followed by q.
    Quat operator*(const Quat& q) const;
    bool Equals(const Quat& q, float eps = 1e-5f) const;
};

// The rotation a fraction t of the way from a to b, along the shorter arc.
HOST_API Quat Slerp(const Quat& a, const Quat& b, float t);
