// The composite library's string table, handed to the loader when the
// library is mapped. Made at build time from resources/composite.rc
// (cmake/RcTables.cmake).
#pragma once

#include "host/app/Loader.h"

#include <cstddef>

namespace tavlo {

extern const StringResource kCompositeStrings[];
extern const std::size_t kCompositeStringCount;

}  // namespace tavlo
