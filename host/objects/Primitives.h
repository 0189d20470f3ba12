// Ready-made objects for tests and examples, each of a given size (sizes
// count by their absolute value): a box mesh standing on the plane z = 0,
// and a circle and a rectangle lying in it, all centred on the z axis. Width
// runs along x and length along y. The box's sides carry material IDs 0 to 5
// (bottom, top, front -y, right +x, back +y, left -x); the outlines run
// counter-clockwise seen from +z.
#pragma once

#include "host/geometry/BezierShape.h"
#include "host/geometry/Mesh.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"

// 8 vertices and 12 faces facing outward.
HOST_API void BuildBoxMesh(Mesh& mesh, float length, float width, float height);
HOST_API TriObject* CreateBoxObject(float length, float width, float height);
// One closed spline of four Bezier knots.
HOST_API void BuildCircleShape(BezierShape& shape, float radius);
HOST_API SplineShape* CreateCircleShape(float radius);
// One closed spline of four corner knots.
HOST_API void BuildRectangleShape(BezierShape& shape, float length, float width);
HOST_API SplineShape* CreateRectangleShape(float length, float width);
