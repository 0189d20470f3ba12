// A render item of the newer graphics: something the host draws for a node,
// placed by a world transform the host gives it. Objects hand items out
// through render item handles; the handles share the item.
#pragma once

#include "host/foundation/HostExport.h"

class GraphicsWindow;

namespace TavloSDK {
namespace Graphics {

class Matrix44;

class HOST_API RenderItem {
public:
    RenderItem();
    RenderItem(const RenderItem&) = delete;
    RenderItem& operator=(const RenderItem&) = delete;
    virtual ~RenderItem();

    // Draws the item into gw, its own space placed in the world by world.
    virtual void Draw(GraphicsWindow& gw, const Matrix44& world) const = 0;
};

}  // namespace Graphics
}  // namespace TavloSDK
