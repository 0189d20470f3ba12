// A handle to a render item. Handles are values: copies refer to the same
// item, which lives as long as some handle does. A default handle refers to
// nothing and draws nothing.
#pragma once

#include "host/foundation/HostExport.h"

#include <memory>

class GraphicsWindow;

namespace TavloSDK {
namespace Graphics {

class Matrix44;
class RenderItem;

class HOST_API RenderItemHandle {
public:
    RenderItemHandle();
    explicit RenderItemHandle(std::shared_ptr<const RenderItem> item);
    virtual ~RenderItemHandle();
    RenderItemHandle(const RenderItemHandle&);
    RenderItemHandle& operator=(const RenderItemHandle&);

    bool IsValid() const { return item_ != nullptr; }
    void Release() { item_.reset(); }
    // Draws the item with its own space placed by world; nothing for an
    // empty handle.
    void Draw(GraphicsWindow& gw, const Matrix44& world) const;
    const RenderItem* GetItem() const { return item_.get(); }
    bool operator==(const RenderItemHandle& o) const { return item_ == o.item_; }
    bool operator!=(const RenderItemHandle& o) const { return !(*this == o); }

protected:
    std::shared_ptr<const RenderItem> item_;
};

}  // namespace Graphics
}  // namespace TavloSDK
