// An axis-aligned box. An empty box has its minimum above its maximum.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"

class HOST_API Box3 {
public:
    Point3 pmin, pmax;

    Box3() { Init(); }
    Box3(const Point3& lo, const Point3& hi) : pmin(lo), pmax(hi) {}

    void Init();  // empty
    bool IsEmpty() const { return pmin.x > pmax.x || pmin.y > pmax.y || pmin.z > pmax.z; }
    Point3 Min() const { return pmin; }
    Point3 Max() const { return pmax; }
    Point3 Center() const { return (pmin + pmax) * 0.5f; }
    Point3 Width() const { return pmax - pmin; }
    // Corner i: bit 0 picks x, bit 1 y, bit 2 z from pmax instead of pmin.
    Point3 operator[](int i) const;

    Box3& operator+=(const Point3& p);
    Box3& operator+=(const Box3& b);
    void EnlargeBy(float d);
    bool Contains(const Point3& p) const;
    // The box of the eight corners transformed by m; an empty box stays empty.
    Box3 operator*(const Matrix3& m) const;
    bool operator==(const Box3& b) const { return pmin == b.pmin && pmax == b.pmax; }
};
