// RenderItemHandleArray: the plain render item container, an array of
// handles in the order they were added.
#pragma once

#include "host/foundation/TavloArray.h"
#include "host/graphics/IRenderItemContainer.h"

namespace TavloSDK {
namespace Graphics {

class HOST_API RenderItemHandleArray : public IRenderItemContainer {
public:
    RenderItemHandleArray();
    ~RenderItemHandleArray() override;

    std::size_t GetNumberOfRenderItems() const override;
    RenderItemHandle GetRenderItem(std::size_t i) const override;
    void AddRenderItem(const RenderItemHandle& item) override;
    void AddRenderItems(const IRenderItemContainer& items) override;
    void RemoveRenderItem(std::size_t i) override;
    void ClearAllRenderItems() override;

    // Draws every item, each placed by world.
    void Draw(GraphicsWindow& gw, const Matrix44& world) const;

private:
    Array<RenderItemHandle> items_;
};

}  // namespace Graphics
}  // namespace TavloSDK
