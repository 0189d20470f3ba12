// How the host turns the lines of a shape into triangles, when a shape is
// converted to a mesh and when it is rendered:
// - The cap. Every closed line of three or more points becomes one flat
//   polygon in the plane of its outline (its Newell normal), triangulated by
//   ear clipping so that concave outlines are capped correctly; collinear
//   points give no faces, and an outline that crosses itself is finished as a
//   fan. The faces look to the side from which the outline runs
//   counter-clockwise and take the material ID of the line's first segment.
//   Open lines give no faces. Lines are capped one by one: a line inside
//   another is not cut out of it as a hole, so nested outlines give
//   overlapping caps.
// - The renderable form. A shape whose rendering settings make it renderable
//   renders as tubes of its thickness (the tube's diameter) and number of
//   sides (at least 3) swept along every line of two or more points; a closed
//   line closes its tube, an open one leaves the ends open. Each face takes
//   the material ID of the segment it runs along. A shape that is not
//   renderable renders as its cap.
// Every line point becomes one mesh vertex (a ring of them for a tube), in
// line order.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/geometry/Mesh.h"
#include "host/geometry/PolyShape.h"

namespace tavlo {

// Appends the cap of one line to mesh, its points moved by offset; flip
// reverses the faces. Answers the number of faces added.
HOST_API int AppendCap(const PolyLine& line, Mesh& mesh, const Point3& offset = Point3(), bool flip = false);
// mesh = the caps of every line of shape.
HOST_API void BuildCapMesh(const PolyShape& shape, Mesh& mesh);
// mesh = the tubes along every line of shape.
HOST_API void BuildTubeMesh(const PolyShape& shape, float thickness, int sides, Mesh& mesh);

}  // namespace tavlo
