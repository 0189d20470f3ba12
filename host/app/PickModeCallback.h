// PickModeCallback: the party a pick mode works for. While the host's pick
// command mode (CID_STDPICK) runs, a click in a viewport is offered to the
// callback: HitTest says whether something pickable lies under the cursor
// (a node hit is recorded in the viewport, closest first), then Pick takes
// it. A Pick or RightClick answering nonzero ends the mode. EnterMode and
// ExitMode bracket the mode however it ends.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"
#include "host/windows/WinTypes.h"

class Animatable;
class IObjParam;
class PickNodeCallback;
class ViewExp;

class HOST_API PickModeCallback {
public:
    virtual ~PickModeCallback();
    virtual void* GetInterface(ULONG id);
    // Whether something pickable lies under m in the viewport vpt (window hWnd).
    virtual BOOL HitTest(IObjParam* ip, HWND hWnd, ViewExp* vpt, IPoint2 m, int flags) = 0;
    // Takes what the last hit test found; nonzero ends the mode.
    virtual BOOL Pick(IObjParam* ip, ViewExp* vpt) = 0;
    // Whether anim may be picked from a list rather than a viewport; yes here.
    virtual BOOL PickAnimatable(Animatable* anim);
    // A right click in a viewport; nonzero ends the mode. No here.
    virtual BOOL RightClick(IObjParam* ip, ViewExp* vpt);
    virtual void EnterMode(IObjParam* ip);
    virtual void ExitMode(IObjParam* ip);
    // Cursors over nothing and over a hit; null leaves the host's own.
    virtual HCURSOR GetDefCursor(IObjParam* ip);
    virtual HCURSOR GetHitCursor(IObjParam* ip);
    // The filter the host's node pick applies; null for none.
    virtual PickNodeCallback* GetFilter();
    virtual BOOL AllowMultiSelect();
    virtual BOOL IsPickLast();
};
