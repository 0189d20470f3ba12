// ViewExp: one viewport as objects see it when they draw or are hit-tested:
// its graphics window (which holds the camera and the viewport size) and its
// log of sub-object hits.
#pragma once

#include "host/graphics/GraphicsWindow.h"
#include "host/viewport/HitLog.h"

class HOST_API ViewExp {
public:
    explicit ViewExp(int width = 640, int height = 480);
    ViewExp(const ViewExp&) = delete;
    ViewExp& operator=(const ViewExp&) = delete;
    ~ViewExp();

    GraphicsWindow* getGW() { return &gw_; }

    // Sub-object hits; the log owns hitdat.
    void LogHit(INode* nr, ModContext* mc, DWORD dist, ULONG info, HitData* hitdat = nullptr);
    HitLog& GetSubObjHitList() { return hits_; }
    void ClearSubObjHitList() { hits_.ClearHitList(); }
    HitRecord* GetClosestHit() const { return hits_.ClosestHit(); }

private:
    GraphicsWindow gw_;
    HitLog hits_;
};
