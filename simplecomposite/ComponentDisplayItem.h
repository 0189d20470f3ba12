// One visible component in the newer graphics: the display interface of the
// component's evaluated object (not owned) and the component's transform
// relative to the composite at the display time, by which the composite
// moves the component's render items. The composite owns these items.
#pragma once

#include "host/foundation/Matrix44.h"

namespace TavloSDK {
namespace Graphics {
class IObjectDisplay;
}
}  // namespace TavloSDK

struct ComponentDisplayItem {
    TavloSDK::Graphics::IObjectDisplay* display;
    TavloSDK::Graphics::Matrix44 offset;
};
