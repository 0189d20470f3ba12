#include "host/objects/Primitives.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/SnapInfo.h"
#include "host/viewport/ViewExp.h"

#include <gtest/gtest.h>

namespace {

// A mesh offers its vertices as its node places them; the nearest within the
// strength wins, and a later object must be nearer still to take the snap.
TEST(SnapTest, NearestVertexWithinTheStrength) {
    ViewExp vpt(200, 200);
    vpt.getGW()->setView(TransMatrix(Point3(0, 0, -100)));
    vpt.getGW()->setOrthographic(10.0f);  // 10 pixels a unit, the origin at (100, 100)
    INode node;
    node.SetTMController(NewDefaultMatrix3Controller());
    SetXFormPacket place(idTM, TransMatrix(Point3(3, 0, 0)));
    node.GetTMController()->SetValue(0, &place);
    TriObject* box = CreateBoxObject(2, 2, 1);  // corners at x 2..4, y -1..1 once placed

    SnapInfo snap(5);
    IPoint2 distant{100, 100};
    box->Snap(0, &node, &snap, &distant, &vpt);
    EXPECT_FALSE(snap.found);

    IPoint2 nearCorner{138, 92};  // world (3.8, 0.8): 2.8 pixels from the corner (4, 1)
    box->Snap(0, &node, &snap, &nearCorner, &vpt);
    ASSERT_TRUE(snap.found);
    EXPECT_NEAR(snap.bestWP.x, 4.0f, 1e-4f);
    EXPECT_NEAR(snap.bestWP.y, 1.0f, 1e-4f);
    EXPECT_NEAR(snap.bestDist, 2.83f, 0.01f);

    EXPECT_FALSE(snap.Offer(Point3(9, 9, 9), 3.0f));
    EXPECT_TRUE(snap.Offer(Point3(7, 7, 7), 1.0f));
    EXPECT_EQ(snap.bestWP, Point3(7, 7, 7));
    box->DeleteThis();
}

}  // namespace
