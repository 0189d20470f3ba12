// Transformer: turns the mouse motion of one drag into one transform of an
// object's sub-object selection. The transform box calls Apply at every step
// with where the drag began and where the mouse is now, after undoing the
// previous step, so each call applies the whole change since the start.
// The axis system is given in world space (rows: unit axes, then the
// origin); with localOrigin each sub-object turns or scales about its own
// centre.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"
#include "host/objects/Object.h"

class IObjParam;
class ViewExp;

class HOST_API Transformer {
public:
    explicit Transformer(IObjParam* ip) : ip_(ip) {}
    virtual ~Transformer();
    Transformer(const Transformer&) = delete;
    Transformer& operator=(const Transformer&) = delete;

    virtual void Apply(BaseObject* obj, TimeValue t, ViewExp& vpt, Matrix3& partm, Matrix3& axis, BOOL localOrigin,
                       IPoint2 from, IPoint2 to) = 0;
    // The name of a drag's undo entry: the host's own text.
    virtual const wchar_t* UndoName() const = 0;

protected:
    // The axis constraint the editing interface's tool settings hold for
    // kind (0 move, 1 rotate, 2 scale, 3 squash) at its current level.
    int AxisConstraint(int kind) const;

    IObjParam* ip_;
};
