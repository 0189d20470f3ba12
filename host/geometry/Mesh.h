// A triangle mesh: vertices, faces of three vertex indices with a material
// index each, and an optional mapping channel (channel 1): texture vertices
// with one texture face per face. The mesh caches its face normals and its
// bounding box; every change made through the mesh drops what it spoils.
//
// A mesh is a value, but copies share their storage until one of them is
// changed, which then copies it first: a copy costs nothing, the first
// change after it costs the mesh. References handed out by the accessors
// hold until the mesh is next changed.
//
// Indices are checked: an index outside the mesh throws OutOfRangeException.
// A face may name a vertex the mesh does not have (a caller can set faces
// before vertices); such a face has no normal and is never hit.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/HeapOperators.h"
#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Ray.h"
#include "host/foundation/Types.h"

#include <cstdint>
#include <memory>

// Edge visibility bits of a face: edge 0 runs from v[0] to v[1], edge 1 from
// v[1] to v[2], edge 2 from v[2] back to v[0]. A hidden edge is one that
// splits a flat polygon into triangles (a box side's diagonal, a cap's fan);
// wireframes leave it out.
constexpr std::uint8_t EDGE_A = 1;
constexpr std::uint8_t EDGE_B = 2;
constexpr std::uint8_t EDGE_C = 4;
constexpr std::uint8_t EDGE_ALL = EDGE_A | EDGE_B | EDGE_C;

class HOST_API Face {
public:
    std::uint32_t v[3] = {0, 0, 0};
    MtlID mtlID = 0;
    std::uint8_t flags = EDGE_ALL;  // edge visibility; every edge shows by default

    void setVerts(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        v[0] = a;
        v[1] = b;
        v[2] = c;
    }
    MtlID getMatID() const { return mtlID; }
    void setMatID(MtlID id) { mtlID = id; }
    // Nonzero arguments show the edge.
    void setEdgeVisFlags(int va, int vb, int vc) {
        flags = static_cast<std::uint8_t>((va ? EDGE_A : 0) | (vb ? EDGE_B : 0) | (vc ? EDGE_C : 0));
    }
    // 1 when edge (0, 1 or 2) shows; 0 for a hidden edge or another number.
    int getEdgeVis(int edge) const { return edge >= 0 && edge < 3 && (flags & (1u << edge)) ? 1 : 0; }
    bool operator==(const Face& o) const {
        return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && mtlID == o.mtlID && flags == o.flags;
    }
    bool operator!=(const Face& o) const { return !(*this == o); }
};

// The texture vertices of one face, by index into the texture vertices.
class HOST_API TVFace {
public:
    std::uint32_t t[3] = {0, 0, 0};

    void setTVerts(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        t[0] = a;
        t[1] = b;
        t[2] = c;
    }
    bool operator==(const TVFace& o) const { return t[0] == o.t[0] && t[1] == o.t[1] && t[2] == o.t[2]; }
};

using UVVert = Point3;

// Mapping types of ApplyUVWMap.
constexpr int MAP_PLANAR = 0;
constexpr int MAP_CYLINDRICAL = 1;
constexpr int MAP_SPHERICAL = 2;

// Flags of CombineMeshes: reverse the winding of one mesh's faces.
constexpr int COMBINE_FLIP_FIRST = 1;
constexpr int COMBINE_FLIP_SECOND = 2;

class HOST_API Mesh : public TavloHeapOperators {
public:
    Mesh();
    Mesh(const Mesh& o);
    Mesh(Mesh&& o) noexcept;
    Mesh& operator=(const Mesh& o);
    Mesh& operator=(Mesh&& o) noexcept;
    ~Mesh();

    int getNumVerts() const;
    int getNumFaces() const;
    // Resize; entries below the new count stay, new vertices sit at the
    // origin and new faces name vertex 0 three times with material 0. A
    // negative count changes nothing and answers false.
    bool setNumVerts(int n);
    bool setNumFaces(int n);

    const Point3& getVert(int i) const;
    void setVert(int i, const Point3& p);
    const Face& getFace(int f) const;
    void setFace(int f, const Face& face);
    void setFaceVerts(int f, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    MtlID getFaceMtlIndex(int f) const;
    void setFaceMtlIndex(int f, MtlID id);
    // Shows (nonzero) or hides each edge of face f (see Face).
    void setFaceEdgeVis(int f, int va, int vb, int vc);

    // Empties the mesh and gives its storage back.
    void FreeAll();
    // Empties the mesh but keeps its storage for the next fill.
    void Clear();
    // Makes room for this many vertices, faces, texture vertices and texture
    // faces in all, so that appends up to them allocate nothing more.
    // Changes no content; negative counts count as 0.
    void Reserve(int verts, int faces, int tVerts = 0, int tvFaces = 0);
    // Drop what is cached from the vertices (bounding box, face normals) or
    // from the faces (face normals).
    void InvalidateGeomCache();
    void InvalidateTopologyCache();

    // The unit normal of face f (counter-clockwise winding faces the viewer);
    // zero for a degenerate face or one naming a missing vertex.
    Point3 getFaceNormal(int f) const;
    // The box of the vertices, transformed by tm when given; empty for a
    // mesh without vertices.
    Box3 getBoundingBox(const Matrix3* tm = nullptr) const;

    // The nearest face hit by the ray, from either side. On a hit answers 1,
    // sets at to the distance along the ray and norm to the face's normal;
    // without one answers 0 and leaves both alone. The value of at on entry
    // is not a limit.
    int IntersectRay(const Ray& ray, float& at, Point3& norm) const;

    // Mapping channel 1. While it is on, every face has a texture face.
    bool mapSupport() const;
    void setMapSupport(bool on);
    int getNumTVerts() const;
    // Turns the channel on.
    bool setNumTVerts(int n);
    const UVVert& getTVert(int i) const;
    void setTVert(int i, const UVVert& uvw);
    // Throws OutOfRangeException also while the channel is off.
    const TVFace& getTVFace(int f) const;
    void setTVFace(int f, std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Gives every vertex mapping coordinates from its position q = p * tm in
    // mapping space: planar u = q.x + 0.5, v = q.y + 0.5; cylindrical and
    // spherical wrap u around the z axis (v is q.z + 0.5, or the latitude).
    // Other types map as planar. Each coordinate is then flipped (1 - u)
    // when asked and scaled by its tiling; swapUV exchanges u and v.
    void ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                     const Matrix3& tm);

    // Appends src after this mesh: its vertices transformed by tm (when
    // given), its faces shifted past this mesh's vertices and reversed when
    // flip is set. The result is exactly CombineMeshes(tmp, *this, src,
    // nullptr, tm, flip ? COMBINE_FLIP_SECOND : 0) with *this = tmp, but
    // this mesh is not copied: the cost is that of src (amortised).
    void Append(const Mesh& src, const Matrix3* tm = nullptr, bool flip = false);
    // Overwrites the vertices from first on with src's vertices transformed
    // by tm, exactly as Append places them; faces and mapping stay. False,
    // and nothing changed, when src's vertices do not fit from first on.
    // A mesh sharing its storage gets a copy of its own first.
    bool PlaceVerts(int first, const Mesh& src, const Matrix3& tm);

    // Same vertices, faces and mapping, in the same order.
    bool operator==(const Mesh& o) const;
    bool operator!=(const Mesh& o) const { return !(*this == o); }

private:
    struct Storage;
    // The storage to read; an empty one for a mesh without storage.
    const Storage& Data() const;
    // The storage to change, this mesh's own: a shared one is copied first
    // (or, with keep false, replaced by an empty one).
    Storage& Edit(bool keep = true);

    std::shared_ptr<Storage> data_;
};

// mesh = mesh1 followed by mesh2: mesh1's vertices (transformed by tm1 when
// given) then mesh2's (by tm2), mesh1's faces then mesh2's with their vertex
// indices shifted past mesh1's vertices, material indices kept. When either
// mesh has a mapping channel the result has one; the faces of a mesh without
// it share one texture vertex at the origin. flags may reverse either mesh's
// faces (COMBINE_FLIP_FIRST, COMBINE_FLIP_SECOND). mesh may be one of the two.
HOST_API void CombineMeshes(Mesh& mesh, const Mesh& mesh1, const Mesh& mesh2, const Matrix3* tm1 = nullptr,
                            const Matrix3* tm2 = nullptr, int flags = 0);
