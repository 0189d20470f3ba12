#include "host/windows/ColorManager.h"

#include <iterator>

namespace {
// Fixed interface colours, so pictures of the panel are reproducible.
const COLORREF kColors[] = {
    RGB(197, 197, 197),  // 0 background
    RGB(0, 0, 0),        // 1 text
    RGB(225, 225, 225),  // 2 button face
    RGB(128, 128, 128),  // 3 disabled text
    RGB(255, 200, 80),   // 4 pressed check button
    RGB(90, 140, 220),   // 5 list selection
};
}  // namespace

COLORREF IColorManager::GetColor(int id) const {
    return id >= 0 && id < static_cast<int>(std::size(kColors)) ? kColors[id] : 0;
}

IColorManager* GetColorManager() {
    static IColorManager manager;
    return &manager;
}
