/*
 * Takes object-space lines to pixels and then either records them or tests them against the hit
 * region, depending on GW_PICK. Points are first placed in view space, lines are cut there at the
 * near plane, and only then does the perspective divide by depth. The lines of one primitive share
 * a PickState, which EndPick folds into the hit code and distance. Drawing calls use the camera,
 * transform, limits and colour as they stand, so set these first.
 */
#include "host/graphics/GraphicsWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Nearer than this (world units) a perspective camera sees nothing.
constexpr float kNearPlane = 1e-3f;
constexpr float kPi = 3.14159265358979f;
// The start value for a least-distance search: the first hit's distance replaces it in EndPick.
constexpr DWORD kNoHitDistance = std::numeric_limits<DWORD>::max();
}  // namespace

GraphicsWindow::GraphicsWindow(int width, int height) {
    setViewportSize(width, height);
    setView(TransMatrix(Point3(0.0f, 0.0f, -100.0f)));
    clearHitCode();
}

GraphicsWindow::~GraphicsWindow() = default;

void GraphicsWindow::setViewportSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

bool GraphicsWindow::setPerspective(float fov) {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(fov > 0.0f && fov < kPi)) return false;
    perspective_ = true;
    fov_ = fov;
    return true;
}

bool GraphicsWindow::setOrthographic(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0.0f) || std::isinf(pixelsPerUnit)) return false;
    perspective_ = false;
    pixelsPerUnit_ = pixelsPerUnit;
    return true;
}

Point3 GraphicsWindow::ToPixels(const Point3& v) const {
    const float depth = -v.z;
    const float cx = 0.5f * static_cast<float>(width_), cy = 0.5f * static_cast<float>(height_);
    // The perspective scale divides by depth, so callers first rule out points nearer than
    // kNearPlane. With a width of 640, a 90 degree field and depth 10 it is 320 / 1 / 10 = 32
    // pixels per unit, and v.x = 2 lands at pixel 384.
    const float scale = perspective_ ? cx / std::tan(0.5f * fov_) / depth : pixelsPerUnit_;
    return Point3(cx + v.x * scale, cy - v.y * scale, depth);
}

// Undoes ToPixels: the offset from the viewport's centre is scaled back to view units, with y
// flipped again, and then taken to world space.
Ray GraphicsWindow::pixelRay(float x, float y) const {
    const Matrix3 viewToWorld = Inverse(view_);
    const float cx = 0.5f * static_cast<float>(width_), cy = 0.5f * static_cast<float>(height_);
    Ray ray;
    if (perspective_) {
        // At depth 1 a pixel spans tan(fov / 2) / cx view units.
        const float k = std::tan(0.5f * fov_) / cx;
        ray.p = viewToWorld.GetTrans();
        ray.dir = Normalize(viewToWorld.VectorTransform(Point3((x - cx) * k, -(y - cy) * k, -1.0f)));
    } else {
        ray.p = Point3((x - cx) / pixelsPerUnit_, -(y - cy) / pixelsPerUnit_, 0.0f) * viewToWorld;
        ray.dir = Normalize(viewToWorld.VectorTransform(Point3(0, 0, -1)));
    }
    return ray;
}

float GraphicsWindow::worldPerPixel(const Point3& p) const {
    if (!perspective_) return 1.0f / pixelsPerUnit_;
    // p is already in world space, so view_ is used and not objectToView_. The clamp keeps the
    // result above 0 for points at or behind the camera.
    const float depth = std::max(-(p * view_).z, kNearPlane);
    return depth * std::tan(0.5f * fov_) / (0.5f * static_cast<float>(width_));
}

bool GraphicsWindow::transPoint(const Point3& in, Point3& out) const {
    const Point3 v = in * objectToView_;
    if (perspective_ && -v.z < kNearPlane) return false;
    out = ToPixels(v);
    return true;
}

void GraphicsWindow::setColor(ColorType t, const Point3& c) {
    if (t == LINE_COLOR) lineColor_ = c;
}

Point3 GraphicsWindow::getColor(ColorType t) const { return t == LINE_COLOR ? lineColor_ : Point3(); }

void GraphicsWindow::setMaterial(const Material& m, int index) {
    material_ = m;
    materialIndex_ = index;
}

void GraphicsWindow::setHitRegion(const HitRegion* region) { region_ = region ? *region : HitRegion(); }

void GraphicsWindow::clearHitCode() {
    hitCode_ = false;
    hitDistance_ = kNoHitDistance;
}

GraphicsWindow::Placed GraphicsWindow::Place(const Point3& p) const {
    // Hit testing needs no world points.
    return Placed{Picking() ? Point3() : p * transform_, p * objectToView_};
}

bool GraphicsWindow::ProjectLine(Point3 va, Point3 vb, Point3& pa, Point3& pb, bool& clipped) const {
    clipped = false;
    if (perspective_) {
        const float da = -va.z, db = -vb.z;
        if (da < kNearPlane && db < kNearPlane) return false;
        if (da < kNearPlane || db < kNearPlane) {
            // One end is nearer than the plane and the other is not, so the divisor is never 0.
            // Depths -0.999 and 1.001 give t = 1 / 2, a cut halfway along.
            const float t = (kNearPlane - da) / (db - da);
            const Point3 cut = va + (vb - va) * t;
            (da < kNearPlane ? va : vb) = cut;
            clipped = true;
        }
    }
    pa = ToPixels(va);
    pb = ToPixels(vb);
    return true;
}

void GraphicsWindow::Line(const Placed& a, const Placed& b, const Point3& color, int primitive, PickState& pick) {
    Point3 pa, pb;
    bool clipped = false;
    const bool seen = ProjectLine(a.view, b.view, pa, pb, clipped);
    if (!Picking()) {
        // The world ends stay uncut even when the pixel ends come from the clipped line.
        if (seen) lines_.push_back(DrawnLine{a.world, b.world, pa, pb, color, primitive});
        return;
    }
    float dist = 0.0f;
    const bool hit = seen && region_.HitsLine(pa.x, pa.y, pb.x, pb.y, dist);
    // A line cut by the near plane is never wholly inside a window.
    const bool inside = hit && !clipped;
    // The distance starts at 0, so the first hit must overwrite it; a plain minimum would stay 0.
    if (hit && (!pick.any || dist < pick.distance)) pick.distance = dist;
    pick.any = pick.any || hit;
    // A line that is not seen counts as not inside, so it also makes a window selection of its
    // primitive fail.
    pick.all = pick.all && inside;
}

void GraphicsWindow::EndPick(const PickState& pick) {
    // Testing all alone is not enough: it is still true for a primitive whose edges were all
    // hidden.
    const bool hit = region_.IsPoint() || region_.IsCrossing() ? pick.any : pick.any && pick.all;
    if (!hit) return;
    hitCode_ = true;
    const auto d = static_cast<DWORD>(std::lround(pick.distance));
    hitDistance_ = std::min(hitDistance_, d);
}

void GraphicsWindow::polyline(int ct, const Point3* xyz, const Point3* rgb, int closed, const int* es) {
    if (!xyz || ct < 2) return;
    const int primitive = Picking() ? -1 : primitives_++;
    // Four points give 4 edges when closed, the last from 3 back to 0 through the modulo below,
    // and 3 when open.
    const int edges = closed ? ct : ct - 1;
    placed_.resize(static_cast<std::size_t>(ct));
    // Neighbouring edges share a point, so each is transformed once, before the edges are walked.
    for (int i = 0; i < ct; ++i) placed_[static_cast<std::size_t>(i)] = Place(xyz[i]);
    PickState pick;
    for (int i = 0; i < edges; ++i) {
        // A hidden edge is skipped before the test, so it can neither cause a hit nor spoil a
        // window selection.
        if (es && !es[i]) continue;
        Line(placed_[static_cast<std::size_t>(i)], placed_[static_cast<std::size_t>((i + 1) % ct)],
             rgb ? rgb[i] : lineColor_, primitive, pick);
    }
    if (Picking()) EndPick(pick);
}

void GraphicsWindow::startSegments() {
    inBatch_ = true;
    batch_ = -1;
}

void GraphicsWindow::segment(const Point3* xyz, int vis) {
    if (!xyz || !vis) return;
    PickState pick;
    const Placed a = Place(xyz[0]), b = Place(xyz[1]);
    // While picking, a segment is judged by itself even inside a batch, and no primitive number is
    // used up.
    if (Picking()) {
        Line(a, b, lineColor_, -1, pick);
        EndPick(pick);
        return;
    }
    if (!inBatch_) {
        Line(a, b, lineColor_, primitives_++, pick);
        return;
    }
    // The number is taken at the first visible segment, so a batch that draws nothing leaves no
    // gap in the numbering.
    if (batch_ < 0) batch_ = primitives_++;
    Line(a, b, lineColor_, batch_, pick);
}

void GraphicsWindow::endSegments() {
    inBatch_ = false;
    batch_ = -1;
}

void GraphicsWindow::ClearDrawing() {
    lines_.clear();
    primitives_ = 0;
    // Makes a batch that is still open take a new number, since the count restarts at 0.
    batch_ = -1;
}
