// GenModSelectionProcessor: the selection processor of an object edited at
// one of its sub-object levels. Its hit tests ask the object's sub-object
// HitTest for every node that shows it (each with its modifier context) at
// the editing interface's current level and time; its selection changes go
// to the object's SelectSubComponent and ClearSelection.
#pragma once

#include "host/app/SelectionProcessor.h"
#include "host/objects/Object.h"

class IObjParam;

class HOST_API GenModSelectionProcessor : public SelectionProcessor {
public:
    GenModSelectionProcessor(MouseCallBack* mproc, BaseObject* obj, IObjParam* ip)
        : SelectionProcessor(mproc), obj_(obj), ip_(ip) {}

protected:
    int HitTest(HWND hWnd, IPoint2 m, int flags) override;
    HitRecord* ClosestHit(HWND hWnd) override;
    void Select(HitRecord* hit, BOOL selected) override;
    void ClearSelection() override;

    BaseObject* obj_;
    IObjParam* ip_;
};
