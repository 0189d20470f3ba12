// Shared helpers of the display and hit-test tests: a viewport looking
// straight down with a known pixel scale, a composite whose editing state
// tests may set, and a component that shows what the composite hands it.
#pragma once

#include "host/objects/Object.h"
#include "host/viewport/ViewExp.h"
#include "support/GeometryFixtures.h"

#include <gtest/gtest.h>

// Looks down the world's -Z axis from above the origin, orthographic at 10
// pixels a unit: world (x, y) lands on pixel (w/2 + 10x, h/2 - 10y).
void UseTopView(ViewExp& vpt);
// The pixel on which the world point p lands in a top view of vpt.
IPoint2 PixelOf(ViewExp& vpt, const Point3& p);

class DisplayTestComposite : public GeometryTestComposite {
public:
    static void SetEditObj(SimpleComposite* c) { editObj = c; }
    int SubObjLevel() const { return subObjLevel; }
    int NumDisplayItems() const { return static_cast<int>(displayItems.length()); }
    const ComponentDisplayItem& DisplayItem(int i) const { return *displayItems[static_cast<std::size_t>(i)]; }
    std::size_t DisplayItemsReserved() const { return displayItems.lengthReserved(); }
    std::size_t DisplayItemsGrowthStep() const { return displayItems.growthStep(); }
};

// A component that records the flags and node of the Display and HitTest
// calls it gets. Its Display draws one segment, from its origin one unit
// along its x axis, in the line colour as it finds it, and answers 1; its
// HitTest answers hitResult.
class ProbeObject : public GeomObject {
public:
    using Object::Display;
    using Object::HitTest;
    int Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) override;
    int HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) override;
    // The unit cube.
    void GetLocalBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) override;

    int displays = 0;
    int hitTests = 0;
    int displayFlags = -1;
    int hitFlags = -1;
    int hitResult = 0;
    Matrix3 lastPlacement;  // the object transform of the node it was last given
};

// Leaves the edited composite unset and the end result shown.
class DisplayTest : public GeometryTest {
protected:
    void SetUp() override;
    void TearDown() override;
};
