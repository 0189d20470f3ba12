// PickMember: the pick mode of the "Attach" button. While it runs, a click
// on a scene node in a viewport makes that node's object a component of
// attachTo; one attach, or a right click, ends the mode. The "Attach"
// button shows pressed exactly while the mode runs.
//
// A node is offered only when its object evaluates to geometry or a shape
// that converts to a mesh or a spline, is neither bound to world space nor a
// particle system, and does not depend on attachTo (which would close a
// reference loop: attachTo's own node, or a node whose object holds it).
#pragma once

#include "export/CompositeExport.h"
#include "host/app/PickModeCallback.h"
#include "host/app/PickNodeCallback.h"

class SimpleComposite;

class COMPOSITE_API PickMember : public PickModeCallback, public PickNodeCallback {
public:
    BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) override;
    BOOL Pick(IObjParam* ip, ViewExp* vpt) override;
    BOOL RightClick(IObjParam* ip, ViewExp* vpt) override;
    void EnterMode(IObjParam* ip) override;
    void ExitMode(IObjParam* ip) override;
    PickNodeCallback* GetFilter() override;
    BOOL Filter(INode* node) override;

    // The composite picked nodes go to; not owned. The "Attach" button sets
    // it before starting the mode.
    SimpleComposite* attachTo = nullptr;
};

// The one attach pick mode, for whichever composite has its parameters open.
extern COMPOSITE_API PickMember pickMember;
