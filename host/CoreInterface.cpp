/*
 * Keeps the application's time, scene and display switches in an Interface that owns its scene.
 * GetCOREInterface builds one shared instance on its first call. RedrawViews only counts requests
 * and keeps the latest flags.
 */
#include "host/CoreInterface.h"

#include "host/Scene.h"

Interface::Interface() : scene_(new Scene()) {}

Interface::~Interface() { delete scene_; }

TimeValue Interface::GetTime() { return time_; }
void Interface::SetTime(TimeValue t) { time_ = t; }
Scene& Interface::GetScene() { return *scene_; }
void Interface::SetEndResultShown(BOOL on) { endResultShown_ = on; }
BOOL Interface::IsEndResultShown() { return endResultShown_; }

void Interface::RedrawViews(TimeValue, DWORD vpFlags, ReferenceTarget*) {
    ++redraws_;
    lastRedrawFlags_ = vpFlags;
}

Interface* GetCOREInterface() {
    static Interface core;
    return &core;
}
