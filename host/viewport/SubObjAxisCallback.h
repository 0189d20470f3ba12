// SubObjAxisCallback: what an object reports to the transform gizmo while a
// sub-object level is active: one centre, or one matrix, per selected
// sub-object, in world space, each with the sub-object's id. Type() says
// which the gizmo wants.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Point3.h"

constexpr int SO_CENTER_SELECTION = 1;  // one centre for the selection as a whole
constexpr int SO_CENTER_PIVOT = 2;      // a centre (or matrix) per sub-object

class HOST_API SubObjAxisCallback {
public:
    virtual ~SubObjAxisCallback();
    virtual void Center(Point3 c, int id) = 0;
    virtual void TM(Matrix3 tm, int id) = 0;
    virtual int Type() = 0;
};
