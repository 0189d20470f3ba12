// The host's core interface: the services of the application that objects
// reach through GetCOREInterface(): the current time, the active scene, the
// viewport redraw and the display switches.
#pragma once

#include "host/Types.h"
#include "host/HostExport.h"

class ReferenceTarget;
class Scene;

class HOST_API Interface {
public:
    Interface();
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    virtual ~Interface();

    virtual TimeValue GetTime();
    virtual void SetTime(TimeValue t);
    virtual Scene& GetScene();

    // Whether the pipeline's end result is shown while an object is edited.
    // An object opened for editing turns it off and back on when it closes.
    virtual void SetEndResultShown(BOOL on);
    virtual BOOL IsEndResultShown();

    // Redraws the viewports; the host counts the requests.
    virtual void RedrawViews(TimeValue t, DWORD vpFlags = 0, ReferenceTarget* change = nullptr);
    int RedrawCount() const { return redraws_; }
    DWORD LastRedrawFlags() const { return lastRedrawFlags_; }

private:
    TimeValue time_ = 0;
    Scene* scene_;
    BOOL endResultShown_ = 1;
    int redraws_ = 0;
    DWORD lastRedrawFlags_ = 0;
};

HOST_API Interface* GetCOREInterface();
