/*
 * Gives tests a straight-down view of known scale and a component that records the flags and node
 * transform it is handed. The fixture wraps the geometry fixture and resets the edited composite
 * and the end-result switch on both sides of a test.
 */
#include "support/DisplayFixtures.h"

#include "host/app/CoreInterface.h"
#include "host/foundation/Box3.h"
#include "host/scene/INode.h"

void UseTopView(ViewExp& vpt) {
    GraphicsWindow* gw = vpt.getGW();
    gw->setView(TransMatrix(Point3(0, 0, -100)));
    gw->setOrthographic(10.0f);
}

// Uses the same scale of 10 as UseTopView. Pixel y grows downward, so world y is subtracted: in a
// 200 by 100 window, (2, 3) lands on (120, 20).
IPoint2 PixelOf(ViewExp& vpt, const Point3& p) {
    GraphicsWindow* gw = vpt.getGW();
    return IPoint2{static_cast<int>(gw->getWinSizeX() / 2 + 10.0f * p.x),
                   static_cast<int>(gw->getWinSizeY() / 2 - 10.0f * p.y)};
}

int ProbeObject::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    ++displays;
    displayFlags = flags;
    lastPlacement = inode->GetObjectTM(t);
    GraphicsWindow* gw = vpt->getGW();
    gw->setTransform(lastPlacement);
    const Point3 seg[2] = {Point3(0, 0, 0), Point3(1, 0, 0)};
    gw->segment(seg, 1);
    return 1;
}

int ProbeObject::HitTest(TimeValue t, INode* inode, int, int, int flags, IPoint2*, ViewExp*) {
    ++hitTests;
    hitFlags = flags;
    lastPlacement = inode->GetObjectTM(t);
    return hitResult;
}

void ProbeObject::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) {
    box = Box3(Point3(0, 0, 0), Point3(1, 1, 1));
}

void DisplayTest::SetUp() {
    GeometryTest::SetUp();
    DisplayTestComposite::SetEditObj(nullptr);
    GetCOREInterface()->SetEndResultShown(1);
}

void DisplayTest::TearDown() {
    // The edited composite is static state, so a pointer left here would reach the next test.
    DisplayTestComposite::SetEditObj(nullptr);
    GetCOREInterface()->SetEndResultShown(1);
    GeometryTest::TearDown();
}
