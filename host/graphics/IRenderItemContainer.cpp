#include "host/graphics/IRenderItemContainer.h"

namespace TavloSDK {
namespace Graphics {

IRenderItemContainer::~IRenderItemContainer() = default;

}  // namespace Graphics
}  // namespace TavloSDK
