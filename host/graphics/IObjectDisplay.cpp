/*
 * Defines the interface's destructor and answers its fixed ID from GetID.
 */
#include "host/graphics/IObjectDisplay.h"

namespace TavloSDK {
namespace Graphics {

IObjectDisplay::~IObjectDisplay() = default;
Interface_ID IObjectDisplay::GetID() { return IOBJECT_DISPLAY_INTERFACE_ID; }

}  // namespace Graphics
}  // namespace TavloSDK
