// What a modifier knows about one object it is applied to: where the
// modifier's space sits relative to the object and the object's box in that
// space. Hit records carry it, so a sub-object hit can be traced back to the
// modifier application it came from.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/Matrix3.h"

class HOST_API ModContext {
public:
    ModContext();
    ModContext(const Matrix3& tm, const Box3& box);

    Matrix3 tm;
    Box3 box;
};
