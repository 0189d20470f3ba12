/*
 * Holds triangle meshes whose copies share one storage until one of them is changed. Readers go
 * through Data(), which stands in an empty storage when a mesh has none; writers go through
 * Edit(), which first gives the mesh a storage of its own, and then clear the validity flags of
 * whatever cache their change makes stale. Face normals and the bounding box are computed on the
 * first request and kept in the storage. Append joins one mesh to another, with an optional
 * transform and reversed faces, and CombineMeshes is two such appends into a fresh mesh.
 */
#include "host/geometry/Mesh.h"

#include "host/foundation/Exceptions.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

const wchar_t* const kMeshIndexMessage = L"Invalid index passed into a Tavlo SDK Mesh accessor";

std::size_t Checked(int i, std::size_t count) {
    // The negative test comes before the cast, and the index comes back unsigned, ready to use as
    // a subscript.
    if (i < 0 || static_cast<std::size_t>(i) >= count) throw OutOfRangeException(kMeshIndexMessage);
    return static_cast<std::size_t>(i);
}

// Geometric growth, so a run of appends costs time linear in what it adds.
template <class T>
void ReserveFor(std::vector<T>& v, std::size_t extra) {
    const std::size_t need = v.size() + extra;
    // Reserving just the need would reallocate on nearly every append. With size and capacity 100
    // and 10 more to come, this reserves 200, not 110.
    if (need > v.capacity()) v.reserve(std::max(need, v.capacity() * 2));
}

// The items of an array, each passed through a map as it is read.
template <class T, class Map>
class Mapped {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;

    // Holds a pointer to the map, not a copy, so the map has to outlive the iterator. In
    // AppendMapped it does: the map is a parameter that lasts through the insert.
    Mapped(const T* at, const Map* map) : at_(at), map_(map) {}
    T operator*() const { return (*map_)(*at_); }
    Mapped& operator++() {
        ++at_;
        return *this;
    }
    Mapped operator++(int) {
        Mapped before = *this;
        ++at_;
        return before;
    }
    bool operator==(const Mapped& o) const { return at_ == o.at_; }
    bool operator!=(const Mapped& o) const { return at_ != o.at_; }

private:
    const T* at_;
    const Map* map_;
};

// Appends map(x) for every x of the count items at first, each built in place once (no default
// construction first).
template <class T, class Map>
void AppendMapped(std::vector<T>& to, const T* first, std::size_t count, const Map& map) {
    // Because Mapped is a forward iterator, insert can measure the range first and make room once.
    // The source items must not lie in the target vector, whose storage may move; Append ensures
    // this by holding the source's storage apart.
    to.insert(to.end(), Mapped<T, Map>(first, &map), Mapped<T, Map>(first + count, &map));
}

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

}  // namespace

// What copies of a mesh share. The caches are built on demand, also through
// a const mesh: they are the same for every mesh sharing the storage.
struct Mesh::Storage {
    std::vector<Point3> verts;
    std::vector<Face> faces;
    std::vector<UVVert> tVerts;
    // While mapSupport is on there is one entry per face, in face order; setNumFaces,
    // setMapSupport and Append keep the two sizes equal.
    std::vector<TVFace> tvFaces;
    bool mapSupport = false;

    // Usable only while normalsValid is set. A copy of the storage takes both caches and their
    // flags along, so a writer has to clear the flags after Edit() even when Edit() has just made
    // the copy.
    mutable std::vector<Point3> faceNormals;
    mutable bool normalsValid = false;
    mutable Box3 bbox;
    mutable bool bboxValid = false;

    void InvalidateGeom() {
        bboxValid = false;
        normalsValid = false;
    }
};

Mesh::Mesh() = default;
Mesh::Mesh(const Mesh& o) = default;
Mesh::Mesh(Mesh&& o) noexcept = default;
Mesh& Mesh::operator=(const Mesh& o) = default;
Mesh& Mesh::operator=(Mesh&& o) noexcept = default;
Mesh::~Mesh() = default;

const Mesh::Storage& Mesh::Data() const {
    // One empty storage serves every mesh that has none, so reading such a mesh needs no
    // allocation and no null test in the callers.
    static const Storage empty;
    return data_ ? *data_ : empty;
}

Mesh::Storage& Mesh::Edit(bool keep) {
    // A use count above 1 means another mesh, or a local shared_ptr as in Append, still reads this
    // storage. With keep false the new storage starts empty, which spares copying contents about
    // to be dropped. References taken from Data() before this call may belong to the old storage.
    if (!data_)
        data_ = std::make_shared<Storage>();
    else if (data_.use_count() > 1)
        data_ = keep ? std::make_shared<Storage>(*data_) : std::make_shared<Storage>();
    return *data_;
}

int Mesh::getNumVerts() const { return static_cast<int>(Data().verts.size()); }
int Mesh::getNumFaces() const { return static_cast<int>(Data().faces.size()); }
bool Mesh::mapSupport() const { return Data().mapSupport; }
int Mesh::getNumTVerts() const { return static_cast<int>(Data().tVerts.size()); }

bool Mesh::setNumVerts(int n) {
    if (n < 0) return false;
    Storage& d = Edit();
    // Faces are left as they are, so after shrinking some may name vertices that are gone;
    // getFaceNormal and IntersectRay test for that.
    d.verts.resize(static_cast<std::size_t>(n));
    d.InvalidateGeom();
    return true;
}

bool Mesh::setNumFaces(int n) {
    if (n < 0) return false;
    Storage& d = Edit();
    d.faces.resize(static_cast<std::size_t>(n));
    if (d.mapSupport) d.tvFaces.resize(d.faces.size());
    // The bounding box depends on vertices alone, so a change of faces leaves it valid.
    d.normalsValid = false;
    return true;
}

const Point3& Mesh::getVert(int i) const {
    const Storage& d = Data();
    return d.verts[Checked(i, d.verts.size())];
}

void Mesh::setVert(int i, const Point3& p) {
    // The index is checked before Edit(), so a bad one throws without first copying a shared
    // storage.
    Checked(i, Data().verts.size());
    Storage& d = Edit();
    d.verts[static_cast<std::size_t>(i)] = p;
    d.InvalidateGeom();
}

const Face& Mesh::getFace(int f) const {
    const Storage& d = Data();
    return d.faces[Checked(f, d.faces.size())];
}

void Mesh::setFace(int f, const Face& face) {
    Checked(f, Data().faces.size());
    Storage& d = Edit();
    d.faces[static_cast<std::size_t>(f)] = face;
    d.normalsValid = false;
}

void Mesh::setFaceVerts(int f, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Checked(f, Data().faces.size());
    Storage& d = Edit();
    d.faces[static_cast<std::size_t>(f)].setVerts(a, b, c);
    d.normalsValid = false;
}

MtlID Mesh::getFaceMtlIndex(int f) const { return getFace(f).mtlID; }

void Mesh::setFaceEdgeVis(int f, int va, int vb, int vc) {
    Checked(f, Data().faces.size());
    // Edge visibility enters neither the normals nor the box, so no cache is dropped.
    Edit().faces[static_cast<std::size_t>(f)].setEdgeVisFlags(va, vb, vc);
}

void Mesh::setFaceMtlIndex(int f, MtlID id) {
    Checked(f, Data().faces.size());
    Edit().faces[static_cast<std::size_t>(f)].mtlID = id;
}

// Lets go of the storage, which is freed once no other mesh shares it. Clear() instead keeps the
// vectors' capacity when the storage is not shared, which suits refilling.
void Mesh::FreeAll() { data_.reset(); }

void Mesh::Clear() {
    Storage& d = Edit(false);
    d.verts.clear();
    d.faces.clear();
    d.tVerts.clear();
    d.tvFaces.clear();
    d.mapSupport = false;
    d.InvalidateGeom();
}

void Mesh::Reserve(int verts, int faces, int tVerts, int tvFaces) {
    const auto room = [](int n) { return static_cast<std::size_t>(std::max(n, 0)); };
    // Room belongs to this storage: if the mesh is later copied and then edited, Edit() copies the
    // vectors and the spare capacity may be lost.
    Storage& d = Edit();
    d.verts.reserve(room(verts));
    d.faces.reserve(room(faces));
    d.tVerts.reserve(room(tVerts));
    d.tvFaces.reserve(room(tvFaces));
}

void Mesh::InvalidateGeomCache() {
    // Works on the storage directly, without Edit(): clearing the flags changes no data, and
    // meshes sharing the storage just compute the same caches again.
    if (data_) data_->InvalidateGeom();
}

void Mesh::InvalidateTopologyCache() {
    if (data_) data_->normalsValid = false;
}

Point3 Mesh::getFaceNormal(int f) const {
    const Storage& d = Data();
    const std::size_t i = Checked(f, d.faces.size());
    // The first request after a change computes the normals of all faces at once, so a loop over
    // every face costs linear time.
    if (!d.normalsValid) {
        d.faceNormals.resize(d.faces.size());
        const std::size_t nv = d.verts.size();
        for (std::size_t k = 0; k < d.faces.size(); ++k) {
            const Face& face = d.faces[k];
            // A face naming a missing vertex gets a default Point3, and the rest of the table is
            // still built.
            if (face.v[0] >= nv || face.v[1] >= nv || face.v[2] >= nv) {
                d.faceNormals[k] = Point3();
                continue;
            }
            const Point3& a = d.verts[face.v[0]];
            d.faceNormals[k] = Normalize(CrossProd(d.verts[face.v[1]] - a, d.verts[face.v[2]] - a));
        }
        d.normalsValid = true;
    }
    return d.faceNormals[i];
}

Box3 Mesh::getBoundingBox(const Matrix3* tm) const {
    const Storage& d = Data();
    // With a transform the box is taken over the transformed vertices and is not cached, as it
    // holds for that matrix alone. Vertices that no face uses count in both cases.
    if (tm) {
        Box3 box;
        for (const Point3& p : d.verts) box += p * *tm;
        return box;
    }
    if (!d.bboxValid) {
        d.bbox.Init();
        for (const Point3& p : d.verts) d.bbox += p;
        d.bboxValid = true;
    }
    return d.bbox;
}

int Mesh::IntersectRay(const Ray& ray, float& at, Point3& norm) const {
    const Storage& d = Data();
    const std::size_t nv = d.verts.size();
    bool hit = false;
    float best = 0.0f;
    std::size_t bestFace = 0;
    for (std::size_t f = 0; f < d.faces.size(); ++f) {
        const Face& face = d.faces[f];
        if (face.v[0] >= nv || face.v[1] >= nv || face.v[2] >= nv) continue;
        // Moeller-Trumbore, accepting both sides of the face.
        const Point3& a = d.verts[face.v[0]];
        // Example: a = (0,0,0), b = (1,0,0), c = (0,1,0), with a ray from (0.25, 0.25, 2) along
        // (0, 0, -1). Then pv = (1,0,0), det = 1, u = 0.25, qv = (0, 2, -0.25), v = 0.25 and t =
        // 2, a hit two units along the ray.
        const Point3 e1 = d.verts[face.v[1]] - a;
        const Point3 e2 = d.verts[face.v[2]] - a;
        const Point3 pv = CrossProd(ray.dir, e2);
        const float det = DotProd(e1, pv);
        // A determinant near zero means the ray runs almost parallel to the face or the face has
        // almost no area; dividing by it would give useless values.
        if (std::fabs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        const Point3 tv = ray.p - a;
        const float u = DotProd(tv, pv) * inv;
        if (u < 0.0f || u > 1.0f) continue;
        const Point3 qv = CrossProd(tv, e1);
        const float v = DotProd(ray.dir, qv) * inv;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = DotProd(e2, qv) * inv;
        if (t < 0.0f) continue;
        // The strict comparison keeps the lower face number when two faces are hit at the same
        // distance.
        if (!hit || t < best) {
            hit = true;
            best = t;
            bestFace = f;
        }
    }
    // On a miss at and norm keep the values the caller had in them.
    if (!hit) return 0;
    at = best;
    norm = getFaceNormal(static_cast<int>(bestFace));
    return 1;
}

void Mesh::setMapSupport(bool on) {
    // Turning on a channel that is already on must return here, or the assign below would wipe the
    // existing texture faces.
    if (on == mapSupport()) return;
    Storage& d = Edit();
    d.mapSupport = on;
    if (on) {
        d.tvFaces.assign(d.faces.size(), TVFace());
    } else {
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<UVVert>().swap(d.tVerts);
        std::vector<TVFace>().swap(d.tvFaces);
    }
}

bool Mesh::setNumTVerts(int n) {
    if (n < 0) return false;
    // Comes first so that the texture faces exist even when n is 0; texture vertices are kept only
    // with the channel on.
    setMapSupport(true);
    Edit().tVerts.resize(static_cast<std::size_t>(n));
    return true;
}

const UVVert& Mesh::getTVert(int i) const {
    const Storage& d = Data();
    return d.tVerts[Checked(i, d.tVerts.size())];
}

void Mesh::setTVert(int i, const UVVert& uvw) {
    Checked(i, Data().tVerts.size());
    Edit().tVerts[static_cast<std::size_t>(i)] = uvw;
}

const TVFace& Mesh::getTVFace(int f) const {
    const Storage& d = Data();
    return d.tvFaces[Checked(f, d.tvFaces.size())];
}

void Mesh::setTVFace(int f, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Checked(f, Data().tvFaces.size());
    Edit().tvFaces[static_cast<std::size_t>(f)].setTVerts(a, b, c);
}

void Mesh::ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                       const Matrix3& tm) {
    setMapSupport(true);
    Storage& d = Edit();
    // One texture vertex per mesh vertex, under the same number, which is why the texture faces
    // below can copy the vertex indices of the faces.
    d.tVerts.resize(d.verts.size());
    for (std::size_t i = 0; i < d.verts.size(); ++i) {
        const Point3 q = d.verts[i] * tm;
        float u = q.x + 0.5f, v = q.y + 0.5f, w = 0.0f;
        if (type == MAP_CYLINDRICAL || type == MAP_SPHERICAL) {
            // The angle about z, from -pi to pi, is brought to 0 to 1: a point at (0, 1, 0) has
            // the angle pi/2 and gets u = 0.75. The spherical v does the same with the elevation,
            // from -pi/2 to pi/2.
            u = std::atan2(q.y, q.x) / kTwoPi + 0.5f;
            v = type == MAP_CYLINDRICAL ? q.z + 0.5f : std::atan2(q.z, std::hypot(q.x, q.y)) / kPi + 0.5f;
        }
        // Flipping comes before tiling and swapping last, and the results depend on that order: u
        // = 0.25 flipped and tiled by 2 gives 1.5, while tiling first would give 0.5.
        if (uflip) u = 1.0f - u;
        if (vflip) v = 1.0f - v;
        if (wflip) w = 1.0f - w;
        u *= utile;
        v *= vtile;
        w *= wtile;
        if (swapUV) std::swap(u, v);
        d.tVerts[i] = UVVert(u, v, w);
    }
    for (std::size_t f = 0; f < d.faces.size(); ++f)
        d.tvFaces[f].setTVerts(d.faces[f].v[0], d.faces[f].v[1], d.faces[f].v[2]);
}

namespace {
// A point placed by tm; one definition, so that a vertex placed again comes
// out bit for bit as the first placement made it.
struct Placement {
    explicit Placement(const Matrix3& tm) : r0(tm.GetRow(0)), r1(tm.GetRow(1)), r2(tm.GetRow(2)), r3(tm.GetRow(3)) {}
    Point3 operator()(const Point3& p) const {
        // The point is a row vector multiplied by the matrix: rows 0 to 2 scale with x, y and z,
        // and row 3 is the translation.
        return Point3(p.x * r0.x + p.y * r1.x + p.z * r2.x + r3.x, p.x * r0.y + p.y * r1.y + p.z * r2.y + r3.y,
                      p.x * r0.z + p.y * r1.z + p.z * r2.z + r3.z);
    }
    Point3 r0, r1, r2, r3;
};
}  // namespace

bool Mesh::PlaceVerts(int first, const Mesh& source, const Matrix3& tm) {
    const std::size_t nv = source.data_ ? source.data_->verts.size() : 0;
    // The target vertices must exist already, as this overwrites and does not append. A range that
    // does not fit returns false with nothing changed.
    if (first < 0 || static_cast<std::size_t>(first) + nv > Data().verts.size()) return false;
    // Leaving here avoids copying a shared storage for no change, and past this point source.data_
    // cannot be null.
    if (nv == 0) return true;
    // The source's storage stays with the source: when this mesh shares it,
    // Edit gives this mesh a copy, and when source is this mesh each vertex
    // is read before it is written.
    const Point3* from = source.data_->verts.data();
    Storage& d = Edit();
    const Placement place(tm);
    Point3* to = d.verts.data() + first;
    for (std::size_t i = 0; i < nv; ++i) to[i] = place(from[i]);
    d.InvalidateGeom();
    return true;
}

void Mesh::Append(const Mesh& source, const Matrix3* tm, bool flip) {
    // The source stays alive and unchanged even when it is this mesh or
    // shares its storage.
    const std::shared_ptr<Storage> keep = source.data_;
    if (!keep) return;
    const Storage& src = *keep;
    Storage& d = Edit();
    // Taken before anything is appended: it is the number the source's vertex 0 will have here,
    // and it is added to every copied face index.
    const auto vOffset = static_cast<std::uint32_t>(d.verts.size());
    const std::size_t ownFaces = d.faces.size();
    const std::size_t nv = src.verts.size(), nf = src.faces.size();
    const std::size_t ntv = src.tVerts.size(), ntf = src.tvFaces.size();
    const bool srcMapped = src.mapSupport;

    // Each item is built once, in place at the end of the storage; the loops
    // are the whole cost of combining.
    ReserveFor(d.verts, nv);
    if (tm) {
        AppendMapped(d.verts, src.verts.data(), nv, Placement(*tm));
    } else {
        AppendMapped(d.verts, src.verts.data(), nv, [](const Point3& p) { return p; });
    }

    ReserveFor(d.faces, nf);
    if (flip) {
        // Exchanging the second and third vertex reverses the winding, and so the normal. With
        // vOffset = 10 the face (0, 1, 2) becomes (10, 12, 11).
        AppendMapped(d.faces, src.faces.data(), nf, [vOffset](Face f) {
            const std::uint32_t b = f.v[1];
            f.v[0] += vOffset;
            f.v[1] = f.v[2] + vOffset;
            f.v[2] = b + vOffset;
            // (a, c, b): the edge a-c was edge 2, c-b edge 1, b-a edge 0.
            const std::uint8_t e = f.flags;
            // The middle edge keeps its place and the outer two trade flags, so a face with just
            // EDGE_A visible comes out with just EDGE_C.
            f.flags =
                static_cast<std::uint8_t>((e & EDGE_B) | ((e & EDGE_A) ? EDGE_C : 0) | ((e & EDGE_C) ? EDGE_A : 0));
            return f;
        });
    } else {
        AppendMapped(d.faces, src.faces.data(), nf, [vOffset](Face f) {
            f.v[0] += vOffset;
            f.v[1] += vOffset;
            f.v[2] += vOffset;
            return f;
        });
    }

    // Faces of the side without a channel share one texture vertex at the origin.
    if (!d.mapSupport && srcMapped) {
        d.mapSupport = true;
        d.tvFaces.assign(ownFaces, TVFace());
        // The default texture vertex takes slot 0 before tOffset is read. If this mesh has
        // unmapped faces and the source has 4 texture vertices, tOffset is 1 and the source's
        // index 3 becomes 4.
        if (ownFaces > 0) d.tVerts.assign(1, UVVert());
    }
    if (d.mapSupport) {
        const auto tOffset = static_cast<std::uint32_t>(d.tVerts.size());
        if (srcMapped) {
            AppendMapped(d.tVerts, src.tVerts.data(), ntv, [](const UVVert& p) { return p; });
            ReserveFor(d.tvFaces, ntf);
            AppendMapped(d.tvFaces, src.tvFaces.data(), ntf, [tOffset, flip](TVFace tf) {
                tf.t[0] += tOffset;
                tf.t[1] += tOffset;
                tf.t[2] += tOffset;
                // The same exchange as for the face's vertices, so each corner keeps its own
                // texture vertex.
                if (flip) std::swap(tf.t[1], tf.t[2]);
                return tf;
            });
        } else if (nf > 0) {
            // An unmapped source adds one texture vertex for all its faces together, and each of
            // them points there with all three corners.
            d.tVerts.push_back(UVVert());
            TVFace shared;
            shared.setTVerts(tOffset, tOffset, tOffset);
            d.tvFaces.insert(d.tvFaces.end(), nf, shared);
        }
    }
    assert(d.verts.size() == vOffset + nv && d.faces.size() == ownFaces + nf);
    assert(!d.mapSupport || d.tvFaces.size() == d.faces.size());
    d.InvalidateGeom();
}

bool Mesh::operator==(const Mesh& o) const {
    // Covers two meshes that share storage and two that have none. Otherwise the contents are
    // compared without the caches, so a mesh without storage equals one whose storage is empty.
    if (data_ == o.data_) return true;
    const Storage& a = Data();
    const Storage& b = o.Data();
    return a.verts == b.verts && a.faces == b.faces && a.mapSupport == b.mapSupport && a.tVerts == b.tVerts &&
           a.tvFaces == b.tvFaces;
}

void CombineMeshes(Mesh& mesh, const Mesh& mesh1, const Mesh& mesh2, const Matrix3* tm1, const Matrix3* tm2,
                   int flags) {
    // Building in a separate mesh allows mesh to be mesh1 or mesh2 as well, since both are read in
    // full before it is replaced.
    Mesh result;
    result.Append(mesh1, tm1, (flags & COMBINE_FLIP_FIRST) != 0);
    result.Append(mesh2, tm2, (flags & COMBINE_FLIP_SECOND) != 0);
    mesh = std::move(result);
}
