/*
 * Keeps an indexed triangle mesh: vertices, faces naming three vertices by number, and an optional
 * texture channel with one texture face per face. Face normals and the bounding box are computed
 * when first asked for and then kept, so each change to vertices drops both and each change to
 * face corners drops the normals. Accessors throw on a bad index. Face corners are stored
 * unchecked, so the geometry queries test them against the vertex count before following them.
 */
#include "host/Mesh.h"

#include "host/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

const wchar_t* const kMeshIndexMessage = L"Invalid index passed into a Tavlo SDK Mesh accessor";

std::size_t Checked(int i, std::size_t count) {
    // The sign is tested before the cast, since a negative int would become a huge unsigned
    // number. With a count of 0 every index throws.
    if (i < 0 || static_cast<std::size_t>(i) >= count) throw OutOfRangeException(kMeshIndexMessage);
    return static_cast<std::size_t>(i);
}

// Geometric growth, so a run of appends costs time linear in what it adds.
template <class T>
void ReserveFor(std::vector<T>& v, std::size_t extra) {
    const std::size_t need = v.size() + extra;
    // With size and capacity both 100, adding 1 reserves 200 and adding 500 reserves 600.
    // Reserving only the exact need could move the whole vector on every small append.
    if (need > v.capacity()) v.reserve(std::max(need, v.capacity() * 2));
}

constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kPi = 3.14159265358979323846f;

}  // namespace

Mesh::Mesh() = default;
Mesh::Mesh(const Mesh& o) = default;
Mesh::Mesh(Mesh&& o) noexcept = default;
Mesh& Mesh::operator=(const Mesh& o) = default;
Mesh& Mesh::operator=(Mesh&& o) noexcept = default;
Mesh::~Mesh() = default;

bool Mesh::setNumVerts(int n) {
    if (n < 0) return false;
    verts_.resize(static_cast<std::size_t>(n));
    InvalidateGeomCache();
    return true;
}

bool Mesh::setNumFaces(int n) {
    if (n < 0) return false;
    faces_.resize(static_cast<std::size_t>(n));
    // Texture faces are matched to faces by index, so the two vectors must keep equal length while
    // the channel is on.
    if (mapSupport_) tvFaces_.resize(faces_.size());
    InvalidateTopologyCache();
    return true;
}

const Point3& Mesh::getVert(int i) const { return verts_[Checked(i, verts_.size())]; }

void Mesh::setVert(int i, const Point3& p) {
    verts_[Checked(i, verts_.size())] = p;
    InvalidateGeomCache();
}

const Face& Mesh::getFace(int f) const { return faces_[Checked(f, faces_.size())]; }

void Mesh::setFace(int f, const Face& face) {
    faces_[Checked(f, faces_.size())] = face;
    InvalidateTopologyCache();
}

void Mesh::setFaceVerts(int f, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    faces_[Checked(f, faces_.size())].setVerts(a, b, c);
    InvalidateTopologyCache();
}

MtlID Mesh::getFaceMtlIndex(int f) const { return faces_[Checked(f, faces_.size())].mtlID; }

// No cache is dropped, because neither normals nor the box depend on the material.
void Mesh::setFaceMtlIndex(int f, MtlID id) { faces_[Checked(f, faces_.size())].mtlID = id; }

// Swapping with empty vectors gives the memory back, whereas Clear empties the vectors and keeps
// their capacity for refilling.
void Mesh::FreeAll() {
    std::vector<Point3>().swap(verts_);
    std::vector<Face>().swap(faces_);
    std::vector<UVVert>().swap(tVerts_);
    std::vector<TVFace>().swap(tvFaces_);
    std::vector<Point3>().swap(faceNormals_);
    mapSupport_ = false;
    normalsValid_ = false;
    bboxValid_ = false;
}

void Mesh::Clear() {
    verts_.clear();
    faces_.clear();
    tVerts_.clear();
    tvFaces_.clear();
    mapSupport_ = false;
    InvalidateGeomCache();
}

void Mesh::InvalidateGeomCache() {
    bboxValid_ = false;
    normalsValid_ = false;
}

void Mesh::InvalidateTopologyCache() { normalsValid_ = false; }

// Rebuilds the normals of all faces at once. The direction follows the corner order, so swapping
// two corners reverses it.
void Mesh::BuildNormals() const {
    faceNormals_.resize(faces_.size());
    const std::size_t nv = verts_.size();
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        const Face& face = faces_[f];
        if (face.v[0] >= nv || face.v[1] >= nv || face.v[2] >= nv) {
            // A face naming a missing vertex still gets an entry, which keeps normals and faces
            // aligned by index. Shrinking the vertex count can leave such faces behind.
            faceNormals_[f] = Point3();
            continue;
        }
        const Point3& a = verts_[face.v[0]];
        faceNormals_[f] = Normalize(CrossProd(verts_[face.v[1]] - a, verts_[face.v[2]] - a));
    }
    normalsValid_ = true;
}

Point3 Mesh::getFaceNormal(int f) const {
    const std::size_t i = Checked(f, faces_.size());
    if (!normalsValid_) BuildNormals();
    return faceNormals_[i];
}

// With a transform the box is built afresh from the transformed vertices and never cached, because
// the cache holds only the untransformed box.
Box3 Mesh::getBoundingBox(const Matrix3* tm) const {
    if (tm) {
        Box3 box;
        for (const Point3& p : verts_) box += p * *tm;
        return box;
    }
    if (!bboxValid_) {
        bbox_.Init();
        for (const Point3& p : verts_) bbox_ += p;
        bboxValid_ = true;
    }
    return bbox_;
}

// Tests every face and keeps the nearest hit at or ahead of the ray's start. The distance counts
// in lengths of ray.dir, so it is a true distance only for a unit direction. On a miss the answer
// is 0 and both outputs stay untouched.
int Mesh::IntersectRay(const Ray& ray, float& at, Point3& norm) const {
    const std::size_t nv = verts_.size();
    bool hit = false;
    float best = 0.0f;
    std::size_t bestFace = 0;
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        const Face& face = faces_[f];
        if (face.v[0] >= nv || face.v[1] >= nv || face.v[2] >= nv) continue;
        // Moeller-Trumbore, accepting both sides of the face.
        const Point3& a = verts_[face.v[0]];
        const Point3 e1 = verts_[face.v[1]] - a;
        const Point3 e2 = verts_[face.v[2]] - a;
        const Point3 pv = CrossProd(ray.dir, e2);
        const float det = DotProd(e1, pv);
        // A determinant near zero means the ray runs parallel to the face or the face has no area;
        // dividing by it would be meaningless.
        if (std::fabs(det) < 1e-12f) continue;
        const float inv = 1.0f / det;
        const Point3 tv = ray.p - a;
        const float u = DotProd(tv, pv) * inv;
        // u and v are the weights of the second and third corners. A point is inside when neither
        // is negative and their sum is at most 1: 0.3 and 0.5 hit, 0.7 and 0.5 miss.
        if (u < 0.0f || u > 1.0f) continue;
        const Point3 qv = CrossProd(tv, e1);
        const float v = DotProd(ray.dir, qv) * inv;
        if (v < 0.0f || u + v > 1.0f) continue;
        const float t = DotProd(e2, qv) * inv;
        if (t < 0.0f) continue;
        // The strict comparison lets the lower-numbered face win a tie.
        if (!hit || t < best) {
            hit = true;
            best = t;
            bestFace = f;
        }
    }
    if (!hit) return 0;
    at = best;
    // The normal follows the face's winding, not the ray, so a hit from behind gives one pointing
    // along the ray.
    norm = getFaceNormal(static_cast<int>(bestFace));
    return 1;
}

void Mesh::setMapSupport(bool on) {
    if (on == mapSupport_) return;
    mapSupport_ = on;
    if (on) {
        // Every existing face needs a texture face at once, as setNumFaces only keeps the lengths
        // equal from here on.
        tvFaces_.assign(faces_.size(), TVFace());
    } else {
        std::vector<UVVert>().swap(tVerts_);
        std::vector<TVFace>().swap(tvFaces_);
    }
}

bool Mesh::setNumTVerts(int n) {
    if (n < 0) return false;
    setMapSupport(true);
    tVerts_.resize(static_cast<std::size_t>(n));
    return true;
}

const UVVert& Mesh::getTVert(int i) const { return tVerts_[Checked(i, tVerts_.size())]; }

void Mesh::setTVert(int i, const UVVert& uvw) { tVerts_[Checked(i, tVerts_.size())] = uvw; }

const TVFace& Mesh::getTVFace(int f) const { return tvFaces_[Checked(f, tvFaces_.size())]; }

void Mesh::setTVFace(int f, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    tvFaces_[Checked(f, tvFaces_.size())].setTVerts(a, b, c);
}

// Replaces the texture channel with one texture vertex per mesh vertex, so the texture faces can
// reuse the corner numbers of the faces.
void Mesh::ApplyUVWMap(int type, float utile, float vtile, float wtile, int uflip, int vflip, int wflip, int swapUV,
                       const Matrix3& tm) {
    setMapSupport(true);
    tVerts_.resize(verts_.size());
    for (std::size_t i = 0; i < verts_.size(); ++i) {
        const Point3 q = verts_[i] * tm;
        float u = q.x + 0.5f, v = q.y + 0.5f, w = 0.0f;
        if (type == MAP_CYLINDRICAL || type == MAP_SPHERICAL) {
            // The angle around z, from -pi to pi, becomes 0 to 1: a point on the positive y axis
            // gives 0.25 + 0.5 = 0.75. The spherical v does the same with the elevation, which
            // spans only half as much and is divided by pi.
            u = std::atan2(q.y, q.x) / kTwoPi + 0.5f;
            v = type == MAP_CYLINDRICAL ? q.z + 0.5f : std::atan2(q.z, std::hypot(q.x, q.y)) / kPi + 0.5f;
        }
        // Flipping precedes tiling, and swapping comes last. A planar x of 0.25 gives u = 0.75,
        // flipped 0.25, and with utile 2 ends as 0.5.
        if (uflip) u = 1.0f - u;
        if (vflip) v = 1.0f - v;
        if (wflip) w = 1.0f - w;
        u *= utile;
        v *= vtile;
        w *= wtile;
        if (swapUV) std::swap(u, v);
        tVerts_[i] = UVVert(u, v, w);
    }
    for (std::size_t f = 0; f < faces_.size(); ++f)
        tvFaces_[f].setTVerts(faces_[f].v[0], faces_[f].v[1], faces_[f].v[2]);
}

void Mesh::Append(const Mesh& src, const Matrix3* tm, bool flip) {
    // Appending a mesh to itself would grow the vectors being read and invalidate the iterators,
    // so a copy serves as the source.
    if (&src == this) {
        const Mesh copy(src);
        Append(copy, tm, flip);
        return;
    }
    // Both sizes are taken before anything is added. With 8 vertices already here, a source face
    // 0, 1, 2 becomes 8, 9, 10, or 8, 10, 9 when flipped.
    const auto vOffset = static_cast<std::uint32_t>(verts_.size());
    const std::size_t ownFaces = faces_.size();

    ReserveFor(verts_, src.verts_.size());
    if (tm) {
        const Matrix3& m = *tm;
        for (const Point3& p : src.verts_) verts_.push_back(p * m);
    } else {
        verts_.insert(verts_.end(), src.verts_.begin(), src.verts_.end());
    }

    ReserveFor(faces_, src.faces_.size());
    for (Face f : src.faces_) {
        f.v[0] += vOffset;
        f.v[1] += vOffset;
        f.v[2] += vOffset;
        if (flip) std::swap(f.v[1], f.v[2]);
        faces_.push_back(f);
    }

    // Faces of the side without a channel share one texture vertex at the origin.
    if (!mapSupport_ && src.mapSupport_) {
        mapSupport_ = true;
        tvFaces_.assign(ownFaces, TVFace());
        if (ownFaces > 0) tVerts_.assign(1, UVVert());
    }
    if (mapSupport_) {
        // The offset is read after the shared vertex may have been added. If two own faces had no
        // channel, it is 1, and source texture index 0 becomes 1.
        const auto tOffset = static_cast<std::uint32_t>(tVerts_.size());
        if (src.mapSupport_) {
            tVerts_.insert(tVerts_.end(), src.tVerts_.begin(), src.tVerts_.end());
            ReserveFor(tvFaces_, src.tvFaces_.size());
            for (TVFace tf : src.tvFaces_) {
                tf.t[0] += tOffset;
                tf.t[1] += tOffset;
                tf.t[2] += tOffset;
                // Texture corners swap together with the face corners, so each corner keeps its
                // own texture vertex.
                if (flip) std::swap(tf.t[1], tf.t[2]);
                tvFaces_.push_back(tf);
            }
        } else if (!src.faces_.empty()) {
            tVerts_.push_back(UVVert());
            TVFace shared;
            shared.setTVerts(tOffset, tOffset, tOffset);
            tvFaces_.insert(tvFaces_.end(), src.faces_.size(), shared);
        }
    }
    InvalidateGeomCache();
}

bool Mesh::operator==(const Mesh& o) const {
    // The cached normals and box are left out, so asking a mesh for them does not change how it
    // compares.
    return verts_ == o.verts_ && faces_ == o.faces_ && mapSupport_ == o.mapSupport_ && tVerts_ == o.tVerts_ &&
           tvFaces_ == o.tvFaces_;
}

void CombineMeshes(Mesh& mesh, const Mesh& mesh1, const Mesh& mesh2, const Matrix3* tm1, const Matrix3* tm2,
                   int flags) {
    // Building in a separate mesh lets the target be one of the two sources.
    Mesh result;
    result.Append(mesh1, tm1, (flags & COMBINE_FLIP_FIRST) != 0);
    result.Append(mesh2, tm2, (flags & COMBINE_FLIP_SECOND) != 0);
    mesh = std::move(result);
}
