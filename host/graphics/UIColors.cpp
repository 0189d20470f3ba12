#include "host/graphics/UIColors.h"

namespace {
Point3 colors[COLOR_TOTAL] = {
    Point3(1.0f, 1.0f, 1.0f),  // selection: white
    Point3(1.0f, 0.0f, 0.0f),  // sub-object selection: red
    Point3(0.5f, 0.5f, 0.5f),  // frozen: grey
    Point3(1.0f, 1.0f, 0.0f),  // gizmos: yellow
};
}  // namespace

Point3 GetUIColor(int i) { return i >= 0 && i < COLOR_TOTAL ? colors[i] : Point3(); }

void SetUIColor(int i, const Point3& color) {
    if (i >= 0 && i < COLOR_TOTAL) colors[i] = color;
}
