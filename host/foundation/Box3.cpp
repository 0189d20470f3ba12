#include "host/foundation/Box3.h"

#include <algorithm>

void Box3::Init() {
    // The first point added becomes both corners: for x = 5, min(1e30, 5) and max(-1e30, 5) both
    // give 5.
    pmin = Point3(1e30f, 1e30f, 1e30f);
    pmax = Point3(-1e30f, -1e30f, -1e30f);
}

Point3 Box3::operator[](int i) const {
    return Point3((i & 1) ? pmax.x : pmin.x, (i & 2) ? pmax.y : pmin.y, (i & 4) ? pmax.z : pmin.z);
}

Box3& Box3::operator+=(const Point3& p) {
    pmin = Point3(std::min(pmin.x, p.x), std::min(pmin.y, p.y), std::min(pmin.z, p.z));
    pmax = Point3(std::max(pmax.x, p.x), std::max(pmax.y, p.y), std::max(pmax.z, p.z));
    return *this;
}

Box3& Box3::operator+=(const Box3& b) {
    // Adding an empty box's inverted corners as points would stretch this box out to 1e30 both
    // ways.
    if (b.IsEmpty()) return *this;
    *this += b.pmin;
    *this += b.pmax;
    return *this;
}

void Box3::EnlargeBy(float d) {
    // Moving the inverted corners by a large enough d would make an empty box look filled.
    if (IsEmpty()) return;
    pmin -= Point3(d, d, d);
    pmax += Point3(d, d, d);
}

bool Box3::Contains(const Point3& p) const {
    return !IsEmpty() && p.x >= pmin.x && p.x <= pmax.x && p.y >= pmin.y && p.y <= pmax.y && p.z >= pmin.z &&
           p.z <= pmax.z;
}

Box3 Box3::operator*(const Matrix3& m) const {
    Box3 r;
    if (IsEmpty()) return r;
    // Every corner is needed, since a rotation can make a different one the extreme on each axis.
    for (int i = 0; i < 8; ++i) r += (*this)[i] * m;
    return r;
}
