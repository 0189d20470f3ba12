/*
 * Provides the core services around one scene that the interface creates and owns. RedrawViews
 * records a redraw at once or, while suspended, merges the request into the pending fields, which
 * the last ResumeViewRedraw turns into one call.
 */
#include "host/app/CoreInterface.h"

#include "host/app/IObjParam.h"
#include "host/scene/INameMaker.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"

#include <memory>

Interface::Interface() : scene_(new Scene()) {}

Interface::~Interface() { delete scene_; }

TimeValue Interface::GetTime() { return time_; }
void Interface::SetTime(TimeValue t) { time_ = t; }
Scene& Interface::GetScene() { return *scene_; }

INameMaker* Interface::NewNameMaker(BOOL initFromScene) {
    std::unique_ptr<INameMaker> maker(NewUniqueNameMaker());
    if (initFromScene) {
        for (int i = 0; i < scene_->NodeCount(); ++i) {
            WStr name(scene_->GetNode(i)->GetName());
            maker->AddName(name);
        }
    }
    return maker.release();
}

void Interface::DeleteNode(INode* node, BOOL redraw, BOOL) {
    // When the scene refuses the node, no redraw is asked for.
    if (!scene_->DeleteNode(node)) return;
    if (redraw) RedrawViews(time_, REDRAW_NORMAL);
}

void Interface::SetEndResultShown(BOOL on) { endResultShown_ = on; }
BOOL Interface::IsEndResultShown() { return endResultShown_; }

void Interface::RedrawViews(TimeValue t, DWORD vpFlags, ReferenceTarget*) {
    if (redrawSuspended_ > 0) {
        // The latest time wins and the flags add up: flags 8 at time 10, then 1 at time 20, become
        // one redraw with flags 9 at time 20.
        redrawPending_ = true;
        pendingTime_ = t;
        pendingFlags_ |= vpFlags;
        return;
    }
    ++redraws_;
    lastRedrawFlags_ = vpFlags;
    lastRedrawTime_ = t;
}

void Interface::SuspendViewRedraw() { ++redrawSuspended_; }

void Interface::ResumeViewRedraw() {
    // A resume without a matching suspend is ignored, so the count stays at zero or above.
    if (redrawSuspended_ == 0 || --redrawSuspended_ > 0 || !redrawPending_) return;
    redrawPending_ = false;
    const DWORD flags = pendingFlags_;
    pendingFlags_ = 0;
    RedrawViews(pendingTime_, flags);
}

Interface* GetCOREInterface() { return GetEditingInterface(); }
