// Wireframes through a graphics window: how the host's mesh and shape objects
// draw themselves in a viewport and are hit-tested there. A mesh shows the
// visible edges of each face (one polyline a face; hidden edges, those that
// split a flat polygon into triangles, are left out), a poly-shape each of
// its lines, a box its twelve edges.
//
// Hit testing counts primitives (faces, lines): a point or crossing region
// hits when one primitive is hit, a window region only when every primitive
// lies inside it. Nothing at all is never inside a window.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"

#include <functional>
#include <vector>

class Box3;
class GraphicsWindow;
class INode;
class Matrix3;
class Mesh;
class PolyShape;

// The colour an object draws itself in when no colour is chosen for it: the
// selection colour for a selected node, else the node's wire colour.
HOST_API Point3 NodeWireColor(INode* node);

// Faces that name a vertex the mesh lacks, or show no edge, are left out.
HOST_API void DrawMeshWire(GraphicsWindow* gw, const Mesh& mesh);
HOST_API void DrawPolyShapeWire(GraphicsWindow* gw, const PolyShape& shape);
HOST_API void DrawBoxWire(GraphicsWindow* gw, const Box3& box);

// The same through gw in hit-test mode, against its hit region.
HOST_API bool HitMeshWire(GraphicsWindow* gw, const Mesh& mesh);
HOST_API bool HitPolyShapeWire(GraphicsWindow* gw, const PolyShape& shape);
HOST_API bool HitBoxWire(GraphicsWindow* gw, const Box3& box);

// Runs test with gw in hit-test mode, its transform tm and its hit region
// made from (type, crossing, a pick box of 4, p); puts gw's transform and
// rendering limits back afterwards. Answers 1 when test answers true.
HOST_API int HitTestWire(GraphicsWindow* gw, const Matrix3& tm, int type, int crossing, const IPoint2* p,
                         const std::function<bool()>& test);

// The mesh's visible face edges as segments (pairs of points), for render items.
HOST_API std::vector<Point3> MeshWireSegments(const Mesh& mesh);
