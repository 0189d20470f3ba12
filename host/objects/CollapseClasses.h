// The classes the object bases convert to without knowing them: a geometric
// object collapses to (and renders through) the host's triangle-mesh class,
// a shape collapses to the spline-shape class. Those classes' own files
// register themselves here when the host library loads, so that Object knows
// none of its derived classes.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

enum class CollapseKind { Mesh, Shape };

// Sets the class of kind; a second call replaces the first.
HOST_API void RegisterCollapseClass(CollapseKind kind, Class_ID id);
// The class registered for kind; Class_ID(0, 0) until one is.
HOST_API Class_ID CollapseClass(CollapseKind kind);
