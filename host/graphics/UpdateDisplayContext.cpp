#include "host/graphics/UpdateDisplayContext.h"

namespace TavloSDK {
namespace Graphics {

UpdateDisplayContext::UpdateDisplayContext(TimeValue t) : time_(t) {}

}  // namespace Graphics
}  // namespace TavloSDK
