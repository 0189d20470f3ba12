// SelectionProcessor: the mouse procedure of a sub-object tool. A click
// selects what lies under the cursor: a plain click clears the selection and
// selects the closest hit, ctrl adds it, alt removes it, and a plain click on
// nothing clears the selection; each click's change is one undo entry. A
// drag, when the processor transforms on drag and no ctrl or alt is held,
// goes to the transform box: started on a selected hit it drags the
// selection, started on an unselected hit it first selects that hit (as a
// plain click would) and drags it. Any other drag counts as a click where it
// was pressed. The mouse counts as dragged once it leaves the pixels around
// the press.
#pragma once

#include "host/viewport/MouseCallBack.h"

class HitRecord;

class HOST_API SelectionProcessor : public MouseCallBack {
public:
    // mproc: where drags go (the transform box), or null.
    explicit SelectionProcessor(MouseCallBack* mproc) : mproc_(mproc) {}

    int proc(HWND hWnd, int msg, int point, int flags, IPoint2 m) override;
    // Whether a drag transforms (1) or only selects (0).
    virtual int TransformOnDrag();
    // The cursor over the viewport: the transform box's; the arrow here.
    virtual HCURSOR GetTransformCursor();

protected:
    // Hit-tests at m (hits recorded in the viewport's hit list, flags as the
    // hit tests take them); answers the number of hits.
    virtual int HitTest(HWND hWnd, IPoint2 m, int flags) = 0;
    // The closest hit of the last hit test, null for none.
    virtual HitRecord* ClosestHit(HWND hWnd) = 0;
    virtual void Select(HitRecord* hit, BOOL selected) = 0;
    virtual void ClearSelection() = 0;

private:
    void Click(HWND hWnd, IPoint2 m, int flags);
    // Starts the drag in the transform box, when this press may drag.
    bool StartDrag(HWND hWnd);

    MouseCallBack* mproc_;
    IPoint2 press_;
    int pressFlags_ = 0;
    bool pressed_ = false;
    bool dragging_ = false;
    bool moved_ = false;
};
