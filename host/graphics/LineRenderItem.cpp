#include "host/graphics/LineRenderItem.h"

#include "host/foundation/Matrix44.h"
#include "host/graphics/GraphicsWindow.h"

namespace TavloSDK {
namespace Graphics {

LineRenderItem::LineRenderItem(std::vector<Point3> points) : points_(std::move(points)) {
    if (points_.size() % 2) points_.pop_back();
}

void LineRenderItem::Draw(GraphicsWindow& gw, const Matrix44& world) const {
    // The world matrix may be projective, so transform here and draw in world space.
    const Matrix3 saved = gw.getTransform();
    gw.setTransform(Matrix3());
    gw.startSegments();
    for (std::size_t i = 0; i + 1 < points_.size(); i += 2) {
        const Point3 seg[2] = {world.TransformPoint(points_[i]), world.TransformPoint(points_[i + 1])};
        gw.segment(seg, 1);
    }
    gw.endSegments();
    gw.setTransform(saved);
}

}  // namespace Graphics
}  // namespace TavloSDK
