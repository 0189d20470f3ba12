#include "host/graphics/UpdateNodeContext.h"

namespace TavloSDK {
namespace Graphics {

UpdateNodeContext::UpdateNodeContext(INode* node) : node_(node) {}

}  // namespace Graphics
}  // namespace TavloSDK
