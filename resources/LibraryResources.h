// The library's resources at load and unload: the module handle its strings
// are found through, the locale, and the dialog templates of the module.
#pragma once

#include "host/app/Loader.h"

namespace tavlo {

void AttachLibraryResources(HINSTANCE module);
void DetachLibraryResources(HINSTANCE module);

}  // namespace tavlo
