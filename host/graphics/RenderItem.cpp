#include "host/graphics/RenderItem.h"

namespace TavloSDK {
namespace Graphics {

RenderItem::RenderItem() = default;
RenderItem::~RenderItem() = default;

}  // namespace Graphics
}  // namespace TavloSDK
