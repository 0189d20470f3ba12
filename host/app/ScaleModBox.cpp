#include "host/app/ScaleModBox.h"

#include "host/windows/WinApi.h"

namespace {
// The box's own cursor among the host's cursor resources, apart from the
// system cursors' numbers.
constexpr int kScaleBoxCursor = 0x100;
}  // namespace

HCURSOR ScaleModBox::GetTransformCursor() { return LoadCursor(nullptr, MAKEINTRESOURCE(kScaleBoxCursor)); }
