/*
 * Forwards drawing to the shared item and skips the call when there is none. Copying a handle
 * copies only the shared pointer, so both handles draw the same item.
 */
#include "host/graphics/RenderItemHandle.h"

#include "host/graphics/RenderItem.h"

namespace TavloSDK {
namespace Graphics {

RenderItemHandle::RenderItemHandle() = default;
RenderItemHandle::RenderItemHandle(std::shared_ptr<const RenderItem> item) : item_(std::move(item)) {}
RenderItemHandle::~RenderItemHandle() = default;
RenderItemHandle::RenderItemHandle(const RenderItemHandle&) = default;
RenderItemHandle& RenderItemHandle::operator=(const RenderItemHandle&) = default;

void RenderItemHandle::Draw(GraphicsWindow& gw, const Matrix44& world) const {
    if (item_) item_->Draw(gw, world);
}

}  // namespace Graphics
}  // namespace TavloSDK
