// The library's five dialog templates, handed to the host's window model
// with the module handle when the library is mapped. Made at build time from
// resources/composite.rc (cmake/RcTables.cmake).
#pragma once

#include "host/windows/DialogTemplate.h"

#include <cstddef>

namespace tavlo {

extern const DialogTemplate kCompositeDialogs[];
extern const std::size_t kCompositeDialogCount;

}  // namespace tavlo
