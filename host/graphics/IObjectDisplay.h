// The display interface of the newer graphics: an object that answers it
// first prepares its display for a time, then hands out render items for
// each node that shows it. The host keeps the object alive from a
// PrepareDisplay through the UpdatePerNodeItems calls that follow it.
#pragma once

#include "host/refs/BaseInterface.h"

namespace TavloSDK {
namespace Graphics {

class IRenderItemContainer;
class UpdateDisplayContext;
class UpdateNodeContext;

constexpr Interface_ID IOBJECT_DISPLAY_INTERFACE_ID(0x471404B6, 0x71EE66A1);

class HOST_API IObjectDisplay : public BaseInterface {
public:
    ~IObjectDisplay() override;
    Interface_ID GetID() override;

    virtual bool PrepareDisplay(const UpdateDisplayContext& displayContext) = 0;
    virtual bool UpdatePerNodeItems(const UpdateDisplayContext& displayContext, UpdateNodeContext& nodeContext,
                                    IRenderItemContainer& targetRenderItemContainer) = 0;
};

}  // namespace Graphics
}  // namespace TavloSDK
