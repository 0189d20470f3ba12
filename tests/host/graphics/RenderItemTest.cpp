/*
 * Checks how lines are drawn through render item handles, decorators and arrays, and how far the
 * display matrix agrees with the world matrix it is converted from. The drawing tests pass a world
 * transform to Draw and then read back the world-space end points that the window recorded. Each
 * works on the same unit line along x, so the expected points follow directly from the matrices.
 * The rest covers empty handles, array indexing and the values carried by the update contexts.
 */
#include "host/foundation/Exceptions.h"
#include "host/foundation/Matrix44.h"
#include "host/graphics/GraphicsWindow.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/graphics/LineRenderItem.h"
#include "host/graphics/RenderItemHandleArray.h"
#include "host/graphics/RenderItemHandleDecorator.h"
#include "host/graphics/UpdateDisplayContext.h"
#include "host/graphics/UpdateNodeContext.h"

#include <gtest/gtest.h>

#include <memory>

using namespace TavloSDK::Graphics;

namespace {

Matrix44 ToMatrix44(const Matrix3& m) {
    Matrix44 out;
    TavloWorldMatrixToMatrix44(out, m);
    return out;
}

RenderItemHandle UnitLine() {
    return RenderItemHandle(std::make_shared<LineRenderItem>(std::vector<Point3>{{0, 0, 0}, {1, 0, 0}}));
}

TEST(RenderItemTest, Matrix44ActsLikeTheMatrix3ItCameFrom) {
    Matrix3 a = RotateZMatrix(0.7f) * TransMatrix(Point3(1, 2, 3));
    Matrix3 b = ScaleMatrix(Point3(2, 2, 2)) * TransMatrix(Point3(-4, 0, 1));
    const Point3 p(0.5f, -1.5f, 2.0f);
    EXPECT_TRUE(ToMatrix44(a).TransformPoint(p).Equals(p * a, 1e-4f));
    // Points are row vectors, so a product applies its left factor first: p * (a * b) moves p by
    // a, then by b. The converted matrices have to multiply in that same order.
    EXPECT_TRUE((ToMatrix44(a) * ToMatrix44(b)).TransformPoint(p).Equals(p * (a * b), 1e-4f));
    EXPECT_TRUE(ToMatrix44(Matrix3()).IsIdentity());
    EXPECT_TRUE(Matrix44().IsIdentity());
}

TEST(RenderItemTest, ADecoratorDrawsItsItemMovedByTheOffset) {
    GraphicsWindow gw(100, 100);
    RenderItemHandle line = UnitLine();
    RenderItemHandleDecorator deco;
    ASSERT_TRUE(deco.Initialize(line));
    EXPECT_EQ(deco.GetDecoratedRenderItem(), line);
    deco.SetOffsetMatrix(ToMatrix44(TransMatrix(Point3(0, 5, 0))));

    // The offset comes first, then the node's world transform.
    deco.Draw(gw, ToMatrix44(ScaleMatrix(Point3(2, 2, 2))));
    ASSERT_EQ(gw.DrawnLines().size(), 1u);
    // The end (0,0,0) moves to (0,5,0) and is then doubled to (0,10,0). Scaling before the offset
    // would leave y at 5, so these numbers pin down the order.
    EXPECT_TRUE(gw.DrawnLines()[0].worldA.Equals(Point3(0, 10, 0)));
    EXPECT_TRUE(gw.DrawnLines()[0].worldB.Equals(Point3(2, 10, 0)));
    EXPECT_TRUE(gw.getTransform().IsIdentity());  // drawing leaves the transform as it was
}

TEST(RenderItemTest, CopiesShareTheDecoration) {
    RenderItemHandleDecorator deco;
    ASSERT_TRUE(deco.Initialize(UnitLine()));
    RenderItemHandleArray items;
    items.AddRenderItem(deco);
    // The offset is set after the array took its handle, so the line lands at x = 3 only if that
    // handle and deco refer to the same decoration.
    deco.SetOffsetMatrix(ToMatrix44(TransMatrix(Point3(3, 0, 0))));

    GraphicsWindow gw(100, 100);
    items.Draw(gw, Matrix44());
    ASSERT_EQ(gw.DrawnLines().size(), 1u);
    EXPECT_TRUE(gw.DrawnLines()[0].worldA.Equals(Point3(3, 0, 0)));
}

TEST(RenderItemTest, EmptyHandlesDrawAndDecorateNothing) {
    RenderItemHandleDecorator deco;
    EXPECT_FALSE(deco.Initialize(RenderItemHandle()));
    EXPECT_FALSE(deco.IsValid());
    // Without a decorated item there is nowhere to keep an offset: the call is ignored and the
    // getter answers identity.
    deco.SetOffsetMatrix(ToMatrix44(TransMatrix(Point3(3, 0, 0))));
    EXPECT_TRUE(deco.GetOffsetMatrix().IsIdentity());
    EXPECT_FALSE(deco.GetDecoratedRenderItem().IsValid());

    GraphicsWindow gw(100, 100);
    deco.Draw(gw, Matrix44());
    RenderItemHandle().Draw(gw, Matrix44());
    EXPECT_TRUE(gw.DrawnLines().empty());

    RenderItemHandle line = UnitLine();
    line.Release();
    EXPECT_FALSE(line.IsValid());
}

TEST(RenderItemTest, TheArrayKeepsItemsInOrder) {
    RenderItemHandleArray items;
    const RenderItemHandle a = UnitLine(), b = UnitLine();
    items.AddRenderItem(a);
    items.AddRenderItem(RenderItemHandle());  // an empty handle is not kept
    items.AddRenderItem(b);
    ASSERT_EQ(items.GetNumberOfRenderItems(), 2u);
    EXPECT_EQ(items.GetRenderItem(0), a);
    EXPECT_EQ(items.GetRenderItem(1), b);
    // Reading at the count itself throws, whereas removing at an index past the end, as with 99
    // below, does nothing.
    EXPECT_THROW(items.GetRenderItem(2), OutOfRangeException);

    items.AddRenderItems(items);  // into itself: doubled once
    EXPECT_EQ(items.GetNumberOfRenderItems(), 4u);
    // The array holds a, b and then the two added items, so dropping the first brings b to the
    // front.
    items.RemoveRenderItem(0);
    items.RemoveRenderItem(99);
    EXPECT_EQ(items.GetRenderItem(0), b);
    items.ClearAllRenderItems();
    EXPECT_EQ(items.GetNumberOfRenderItems(), 0u);
}

TEST(RenderItemTest, ContextsCarryTimeAndNode) {
    UpdateDisplayContext display(160);
    EXPECT_EQ(display.GetDisplayTime(), 160);
    display.SetDisplayTime(-20);
    EXPECT_EQ(display.GetDisplayTime(), -20);
    EXPECT_EQ(UpdateNodeContext().GetRenderNode(), nullptr);
    EXPECT_EQ(IOBJECT_DISPLAY_INTERFACE_ID, Interface_ID(0x471404B6, 0x71EE66A1));
}

}  // namespace
