// An affine transform in the host's row-vector convention: a point is
// transformed as p * M, rows 0..2 are the axes and row 3 the translation, and
// A * B applies A first, then B.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"

class HOST_API Matrix3 {
public:
    Matrix3();                        // identity
    explicit Matrix3(bool identity);  // identity when true, all zero otherwise
    Matrix3(const Point3& r0, const Point3& r1, const Point3& r2, const Point3& r3);

    Point3& operator[](int row) { return rows_[row & 3]; }
    const Point3& operator[](int row) const { return rows_[row & 3]; }
    const Point3& GetRow(int row) const { return rows_[row & 3]; }
    void SetRow(int row, const Point3& p) { rows_[row & 3] = p; }
    Point3 GetTrans() const { return rows_[3]; }
    void SetTrans(const Point3& p) { rows_[3] = p; }
    void NoTrans() { rows_[3] = Point3(); }

    void IdentityMatrix();
    bool IsIdentity() const;

    // Post-multiplications: the new operation comes after this transform.
    void Translate(const Point3& p);
    void Scale(const Point3& s, bool trans = false);
    void RotateX(float angle);
    void RotateY(float angle);
    void RotateZ(float angle);

    Matrix3 operator*(const Matrix3& b) const;
    Matrix3& operator*=(const Matrix3& b) { return *this = *this * b; }
    bool operator==(const Matrix3& b) const;
    bool operator!=(const Matrix3& b) const { return !(*this == b); }
    bool Equals(const Matrix3& b, float eps = 1e-5f) const;

    // Transforms a direction: rotation and scale, no translation.
    Point3 VectorTransform(const Point3& v) const;

private:
    Point3 rows_[4];
};

HOST_API Point3 operator*(const Point3& p, const Matrix3& m);
HOST_API Matrix3 Inverse(const Matrix3& m);  // affine inverse; zero matrix when singular
HOST_API Matrix3 TransMatrix(const Point3& p);
HOST_API Matrix3 ScaleMatrix(const Point3& s);
HOST_API Matrix3 RotateXMatrix(float angle);
HOST_API Matrix3 RotateYMatrix(float angle);
HOST_API Matrix3 RotateZMatrix(float angle);

extern HOST_API const Matrix3 idTM;
