// A render item handle that shows another render item moved by an offset
// matrix: the decorated item is drawn with offset * world (the offset
// first), so a container object can place the items of its parts under its
// own node. Copies share the decoration: an offset set later moves every copy.
#pragma once

#include "host/foundation/Matrix44.h"
#include "host/graphics/RenderItemHandle.h"

namespace TavloSDK {
namespace Graphics {

class HOST_API RenderItemHandleDecorator : public RenderItemHandle {
public:
    RenderItemHandleDecorator();
    ~RenderItemHandleDecorator() override;
    RenderItemHandleDecorator(const RenderItemHandleDecorator&);
    RenderItemHandleDecorator& operator=(const RenderItemHandleDecorator&);

    // Decorates item with an identity offset; false (and an empty handle)
    // for an empty item.
    bool Initialize(const RenderItemHandle& item);
    // Nothing happens before a successful Initialize.
    void SetOffsetMatrix(const Matrix44& offset);
    // The identity before a successful Initialize.
    Matrix44 GetOffsetMatrix() const;
    RenderItemHandle GetDecoratedRenderItem() const;

private:
    class Item;
    std::shared_ptr<Item> decoration_;
};

}  // namespace Graphics
}  // namespace TavloSDK
