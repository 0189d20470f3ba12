// The host's core interface: the services of the application that objects
// reach through GetCOREInterface(): the current time, the active scene, node
// deletion, name makers, the viewport redraw and the display switches.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

class INameMaker;
class INode;
class ReferenceTarget;
class Scene;

// Redraw flag: redraw only what changed.
constexpr DWORD REDRAW_NORMAL = 8;

class HOST_API Interface {
public:
    Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface();

    virtual TimeValue GetTime();
    virtual void SetTime(TimeValue t);
    virtual Scene& GetScene();

    // A new name maker, owned by the caller (delete it). With initFromScene it
    // knows the names of the scene's nodes; otherwise it knows none.
    virtual INameMaker* NewNameMaker(BOOL initFromScene = 1);
    // Deletes node from the scene (undoable while the hold is holding), then
    // redraws the views when redraw is set. overrideSlaves is kept for the
    // interface's form; no node here has slaves.
    virtual void DeleteNode(INode* node, BOOL redraw = 1, BOOL overrideSlaves = 0);

    // Whether the pipeline's end result is shown while an object is edited.
    // An object opened for editing turns it off and back on when it closes.
    virtual void SetEndResultShown(BOOL on);
    virtual BOOL IsEndResultShown();

    // Redraws the viewports; the host counts the redraws it does.
    virtual void RedrawViews(TimeValue t, DWORD vpFlags = 0, ReferenceTarget* change = nullptr);
    // Between these two, redraws asked for are put off; the last resume does
    // one redraw when any was asked for. Pairs nest.
    virtual void SuspendViewRedraw();
    virtual void ResumeViewRedraw();
    int RedrawCount() const { return redraws_; }
    DWORD LastRedrawFlags() const { return lastRedrawFlags_; }
    TimeValue LastRedrawTime() const { return lastRedrawTime_; }
    bool IsViewRedrawSuspended() const { return redrawSuspended_ > 0; }

private:
    TimeValue time_ = 0;
    Scene* scene_;
    BOOL endResultShown_ = 1;
    int redraws_ = 0;
    DWORD lastRedrawFlags_ = 0;
    TimeValue lastRedrawTime_ = 0;
    int redrawSuspended_ = 0;
    bool redrawPending_ = false;
    TimeValue pendingTime_ = 0;
    DWORD pendingFlags_ = 0;
};

HOST_API Interface* GetCOREInterface();
