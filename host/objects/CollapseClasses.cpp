#include "host/objects/CollapseClasses.h"

namespace {
// Function-local, so that a registration from another file's static
// initialiser never finds the table unconstructed.
Class_ID& Slot(CollapseKind kind) {
    static Class_ID mesh(0, 0);
    static Class_ID shape(0, 0);
    return kind == CollapseKind::Mesh ? mesh : shape;
}
}  // namespace

void RegisterCollapseClass(CollapseKind kind, Class_ID id) { Slot(kind) = id; }

Class_ID CollapseClass(CollapseKind kind) { return Slot(kind); }
