// A list of render items that the newer graphics draw for a node; objects
// add their items to the container the host gives them.
#pragma once

#include "host/graphics/RenderItemHandle.h"

#include <cstddef>

namespace TavloSDK {
namespace Graphics {

class HOST_API IRenderItemContainer {
public:
    virtual ~IRenderItemContainer();

    virtual std::size_t GetNumberOfRenderItems() const = 0;
    // Throws OutOfRangeException for an index at or past the count.
    virtual RenderItemHandle GetRenderItem(std::size_t i) const = 0;
    // An empty handle is not added.
    virtual void AddRenderItem(const RenderItemHandle& item) = 0;
    virtual void AddRenderItems(const IRenderItemContainer& items) = 0;
    // Nothing happens for an index at or past the count.
    virtual void RemoveRenderItem(std::size_t i) = 0;
    virtual void ClearAllRenderItems() = 0;
};

}  // namespace Graphics
}  // namespace TavloSDK
