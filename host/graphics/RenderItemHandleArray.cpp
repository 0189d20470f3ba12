/*
 * Keeps handles in one growing array, so index order and drawing order are both the order of
 * adding. Empty handles are dropped on the way in, so the count can be lower than the number of
 * adds.
 */
#include "host/graphics/RenderItemHandleArray.h"

namespace TavloSDK {
namespace Graphics {

RenderItemHandleArray::RenderItemHandleArray() = default;
RenderItemHandleArray::~RenderItemHandleArray() = default;

std::size_t RenderItemHandleArray::GetNumberOfRenderItems() const { return items_.length(); }

RenderItemHandle RenderItemHandleArray::GetRenderItem(std::size_t i) const { return items_[i]; }

void RenderItemHandleArray::AddRenderItem(const RenderItemHandle& item) {
    if (item.IsValid()) items_.append(item);
}

void RenderItemHandleArray::AddRenderItems(const IRenderItemContainer& items) {
    // Read the count first: adding a container to itself doubles it once.
    const std::size_t n = items.GetNumberOfRenderItems();
    // Each handle comes back by value, so appending to this same array during the loop cannot
    // leave a stale reference.
    for (std::size_t i = 0; i < n; ++i) AddRenderItem(items.GetRenderItem(i));
}

void RenderItemHandleArray::RemoveRenderItem(std::size_t i) { items_.removeAt(i); }

void RenderItemHandleArray::ClearAllRenderItems() { items_.removeAll(); }

void RenderItemHandleArray::Draw(GraphicsWindow& gw, const Matrix44& world) const {
    for (std::size_t i = 0; i < items_.length(); ++i) items_[i].Draw(gw, world);
}

}  // namespace Graphics
}  // namespace TavloSDK
