// A render item made of line segments in its own space (a wireframe), drawn
// in the graphics window's line colour.
#pragma once

#include "host/foundation/Point3.h"
#include "host/graphics/RenderItem.h"

#include <vector>

namespace TavloSDK {
namespace Graphics {

class HOST_API LineRenderItem : public RenderItem {
public:
    // Segment i runs from points[2i] to points[2i + 1]; an odd last point is
    // left out.
    explicit LineRenderItem(std::vector<Point3> points);

    void Draw(GraphicsWindow& gw, const Matrix44& world) const override;
    int NumSegments() const { return static_cast<int>(points_.size() / 2); }

private:
    std::vector<Point3> points_;
};

}  // namespace Graphics
}  // namespace TavloSDK
