/*
 * Wraps a handle in an inner render item that draws it through an extra matrix. Initialize
 * installs that inner item as the handle's own, so the plain handle's Draw applies the offset
 * without being overridden.
 */
#include "host/graphics/RenderItemHandleDecorator.h"

#include "host/graphics/RenderItem.h"

namespace TavloSDK {
namespace Graphics {

class RenderItemHandleDecorator::Item : public RenderItem {
public:
    explicit Item(const RenderItemHandle& decorated) : decorated_(decorated) {}

    void Draw(GraphicsWindow& gw, const Matrix44& world) const override { decorated_.Draw(gw, offset_ * world); }

    RenderItemHandle decorated_;
    Matrix44 offset_;
};

RenderItemHandleDecorator::RenderItemHandleDecorator() = default;
RenderItemHandleDecorator::~RenderItemHandleDecorator() = default;
RenderItemHandleDecorator::RenderItemHandleDecorator(const RenderItemHandleDecorator&) = default;
RenderItemHandleDecorator& RenderItemHandleDecorator::operator=(const RenderItemHandleDecorator&) = default;

bool RenderItemHandleDecorator::Initialize(const RenderItemHandle& item) {
    decoration_.reset();
    item_.reset();
    if (!item.IsValid()) return false;
    // Both pointers own this one object: item_ sees it as const for drawing, decoration_ keeps it
    // writable for the offset. A new object per call leaves earlier copies with their old
    // decoration.
    decoration_ = std::make_shared<Item>(item);
    item_ = decoration_;
    return true;
}

void RenderItemHandleDecorator::SetOffsetMatrix(const Matrix44& offset) {
    if (decoration_) decoration_->offset_ = offset;
}

Matrix44 RenderItemHandleDecorator::GetOffsetMatrix() const { return decoration_ ? decoration_->offset_ : Matrix44(); }

RenderItemHandle RenderItemHandleDecorator::GetDecoratedRenderItem() const {
    return decoration_ ? decoration_->decorated_ : RenderItemHandle();
}

}  // namespace Graphics
}  // namespace TavloSDK
