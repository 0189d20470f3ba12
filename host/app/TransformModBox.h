// TransformModBox: the mouse procedure that drags an object's sub-object
// selection, with a transformer of its kind. A drag runs as a host runs one:
//  - at the press the object hears TransformStart, the hold opens and the
//    object hears TransformHoldingStart; with shift held the selection is
//    cloned first (CloneSelSubComponents) and the clones are dragged;
//  - the axis system is fixed then: its origin from the selection's centres
//    (GetSubObjectCenters) by the editing interface's transform centre, its
//    axes by its reference coordinate system (a single selected
//    sub-object's own axes, from GetSubObjectTMs, in the local system);
//  - each step first undoes the previous step's changes (the hold goes back
//    to where the drag's own changes began, keeping the clones) and then
//    applies the whole change since the press, so rounding never piles up
//    and the drag's entry holds one change per sub-object;
//  - the release accepts the hold as one undo entry named by the
//    transformer, after AcceptCloneSelSubComponents for a clone;
//  - a cancel (a right click) cancels the hold: transforms and clones go.
#pragma once

#include "host/foundation/Matrix3.h"
#include "host/objects/Object.h"
#include "host/viewport/MouseCallBack.h"

class IObjParam;
class Transformer;

class HOST_API TransformModBox : public MouseCallBack {
public:
    TransformModBox(BaseObject* obj, IObjParam* ip) : obj_(obj), ip_(ip) {}

    int proc(HWND hWnd, int msg, int point, int flags, IPoint2 m) override;
    virtual HCURSOR GetTransformCursor() = 0;
    virtual Transformer& GetTransformer() = 0;
    bool Dragging() const { return dragging_; }

protected:
    BaseObject* obj_;
    IObjParam* ip_;

private:
    bool Begin(HWND hWnd, int flags, IPoint2 m);
    void Step(HWND hWnd, IPoint2 m);
    void End();
    void Cancel();
    // The axis system of the drag, in world space.
    void FixAxis(TimeValue t, HWND hWnd);

    bool dragging_ = false;
    bool cloning_ = false;
    int mark_ = 0;  // open records of the hold before the drag's own changes
    IPoint2 start_;
    TimeValue time_ = 0;
    Matrix3 partm_;
    Matrix3 axis_;
    BOOL localOrigin_ = 0;
};
