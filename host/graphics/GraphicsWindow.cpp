/*
 * Carries object-space points through the cached object-to-view matrix into pixels, and either
 * records each resulting line or tests it against the hit region. polyline and segment place their
 * points with Place and hand their edges to Line, which clips and projects through ProjectLine and
 * then branches on the pick limit. While picking, a PickState gathers the results of one
 * primitive's edges, and EndPick turns them into the hit code and least distance, which persist
 * until clearHitCode. The camera setters that answer false check their input before writing a
 * member.
 */
#include "host/graphics/GraphicsWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Nearer than this (world units) a perspective camera sees nothing.
constexpr float kNearPlane = 1e-3f;
constexpr float kPi = 3.14159265358979f;
constexpr DWORD kNoHitDistance = std::numeric_limits<DWORD>::max();
}  // namespace

// clearHitCode replaces the member's initial distance of 0 with the largest DWORD; EndPick keeps a
// minimum, so starting from 0 would hide every real distance.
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
    // The negated form also rejects NaN, which fails both comparisons.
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

// The field of view is horizontal, so the scale comes from the width and serves y as well. With a
// width of 640 and a fov of 90 degrees, the scale at depth 100 is 320 / 1 / 100 = 3.2, and a view
// x of 10 lands at 320 + 32 = 352. In perspective, depth is a divisor, so callers rule out depths
// below the near plane first.
Point3 GraphicsWindow::ToPixels(const Point3& v) const {
    const float depth = -v.z;
    const float cx = 0.5f * static_cast<float>(width_), cy = 0.5f * static_cast<float>(height_);
    const float scale = perspective_ ? cx / std::tan(0.5f * fov_) / depth : pixelsPerUnit_;
    return Point3(cx + v.x * scale, cy - v.y * scale, depth);
}

// Undoes ToPixels and takes the result to the world by the inverse view; y is negated because
// pixel rows run down.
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
    const float depth = std::max(-(p * view_).z, kNearPlane);
    return depth * std::tan(0.5f * fov_) / (0.5f * static_cast<float>(width_));
}

bool GraphicsWindow::setLookAt(const Point3& eye, const Point3& target, const Point3& up) {
    const Point3 line = eye - target;
    const float length = line.Length();
    if (!(length > 0.0f) || std::isinf(length)) return false;
    const Point3 back = line / length;
    const Point3 side = CrossProd(up, back);
    // This length is up's length times the sine of its angle to the line of sight, hence a limit
    // relative to up.Length(); a zero up fails as well.
    const float sideLength = side.Length();
    // Up within about a thousandth of a radian of the line of sight leaves
    // no direction for the picture's right.
    if (!(sideLength > 1e-3f * up.Length())) return false;
    const Point3 right = side / sideLength;
    // The three axes and the eye form the camera's view-to-world matrix; the view is its inverse.
    // The third axis points away from the target because the camera looks down -Z.
    setView(Inverse(Matrix3(right, CrossProd(back, right), back, eye)));
    return true;
}

bool GraphicsWindow::zoomToFit(const Box3& world, int marginPixels) {
    if (world.IsEmpty() || marginPixels < 0) return false;
    const float halfW = 0.5f * static_cast<float>(width_) - static_cast<float>(marginPixels);
    const float halfH = 0.5f * static_cast<float>(height_) - static_cast<float>(marginPixels);
    if (!(halfW > 0.0f && halfH > 0.0f)) return false;
    // The camera's axes in the world, and the box's corners in them about
    // its centre.
    const Matrix3 viewToWorld = Inverse(view_);
    const Point3 right = Normalize(viewToWorld.VectorTransform(Point3(1, 0, 0)));
    const Point3 up = Normalize(viewToWorld.VectorTransform(Point3(0, 1, 0)));
    const Point3 back = Normalize(viewToWorld.VectorTransform(Point3(0, 0, 1)));
    const Point3 centre = world.Center();
    float maxX = 0.0f, maxY = 0.0f, maxZ = 0.0f;
    float fitX = 0.0f, fitY = 0.0f;  // perspective: distance each corner needs
    const float focal = 0.5f * static_cast<float>(width_) / std::tan(0.5f * fov_);
    for (int i = 0; i < 8; ++i) {
        const Point3 d = world[i] - centre;
        const float x = std::fabs(DotProd(d, right)), y = std::fabs(DotProd(d, up)), z = DotProd(d, back);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
        maxZ = std::max(maxZ, z);
        // A corner x aside and z towards the camera projects to x * focal / (distance - z), which
        // must not exceed halfW; solved for distance this gives the sum here. With focal 320,
        // halfW 312, x 10 and z 5 the corner needs about 15.26.
        fitX = std::max(fitX, z + x * focal / halfW);
        fitY = std::max(fitY, z + y * focal / halfH);
    }
    const float size = world.Width().Length();
    if (std::isinf(size) || std::isnan(size)) return false;
    // In front of the nearest corner by a little of the box's size.
    const float clear = maxZ + std::max(0.01f * size, 10.0f * kNearPlane);
    float distance = clear;
    if (perspective_) {
        distance = std::max({fitX, fitY, clear});
    } else if (maxX > 0.0f || maxY > 0.0f) {
        // A zero extent sets no limit, so the largest float stands in and the other axis decides.
        // A box with no extent in either axis skips this branch and keeps the scale.
        const float scale = std::min(maxX > 0.0f ? halfW / maxX : std::numeric_limits<float>::max(),
                                     maxY > 0.0f ? halfH / maxY : std::numeric_limits<float>::max());
        if (!(scale > 0.0f) || std::isinf(scale)) return false;
        pixelsPerUnit_ = scale;
    }
    setView(Inverse(Matrix3(right, up, back, centre + back * distance)));
    return true;
}

// The frame is a crossing rectangle, so a line that passes through the viewport with both ends
// outside still counts.
int GraphicsWindow::LinesInViewport() const {
    HitRegion frame;
    frame.type = RECT_RGN;
    frame.crossing = 1;
    frame.corner0 = IPoint2{0, 0};
    frame.corner1 = IPoint2{width_, height_};
    int count = 0;
    float dist = 0.0f;
    for (const DrawnLine& line : lines_)
        if (frame.HitsLine(line.pixelA.x, line.pixelA.y, line.pixelB.x, line.pixelB.y, dist)) ++count;
    return count;
}

bool GraphicsWindow::transPoint(const Point3& in, Point3& out) const {
    const Point3 v = in * objectToView_;
    // Only perspective divides by depth, so only there would a point nearer than this break the
    // projection.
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
            // Exactly one end is nearer than the plane here, so db - da is not zero. For depths 5
            // and -5, t is about 0.4999, and the cut replaces the end at -5.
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
        // The world ends stay whole even when the pixel ends were cut at the near plane.
        if (seen) lines_.push_back(DrawnLine{a.world, b.world, pa, pb, color, primitive});
        return;
    }
    float dist = 0.0f;
    const bool hit = seen && region_.HitsLine(pa.x, pa.y, pb.x, pb.y, dist);
    // A line cut by the near plane is never wholly inside a window.
    const bool inside = hit && !clipped;
    // HitsLine writes a distance for misses too, so it is read only after a hit.
    if (hit && (!pick.any || dist < pick.distance)) pick.distance = dist;
    pick.any = pick.any || hit;
    pick.all = pick.all && inside;
}

void GraphicsWindow::EndPick(const PickState& pick) {
    // A window selection also needs any, because all starts true and would otherwise select a
    // polyline whose edges are all hidden.
    const bool hit = region_.IsPoint() || region_.IsCrossing() ? pick.any : pick.any && pick.all;
    if (!hit) return;
    hitCode_ = true;
    const auto d = static_cast<DWORD>(std::lround(pick.distance));
    hitDistance_ = std::min(hitDistance_, d);
}

void GraphicsWindow::polyline(int ct, const Point3* xyz, const Point3* rgb, int closed, const int* es) {
    if (!xyz || ct < 2) return;
    // Picking takes no number, so hit tests between drawing calls leave the numbering of drawn
    // primitives unchanged.
    const int primitive = Picking() ? -1 : primitives_++;
    const int edges = closed ? ct : ct - 1;
    // Each point is transformed once here, though two edges may share it; the member vector keeps
    // its storage between calls.
    placed_.resize(static_cast<std::size_t>(ct));
    for (int i = 0; i < ct; ++i) placed_[static_cast<std::size_t>(i)] = Place(xyz[i]);
    PickState pick;
    for (int i = 0; i < edges; ++i) {
        // A hidden edge never reaches the pick state, so it cannot spoil a window selection.
        if (es && !es[i]) continue;
        Line(placed_[static_cast<std::size_t>(i)], placed_[static_cast<std::size_t>((i + 1) % ct)],
             rgb ? rgb[i] : lineColor_, primitive, pick);
    }
    if (Picking()) EndPick(pick);
}

void GraphicsWindow::startSegments() {
    inBatch_ = true;
    // The number is taken at the first visible segment, so an empty batch uses none.
    batch_ = -1;
}

void GraphicsWindow::segment(const Point3* xyz, int vis) {
    if (!xyz || !vis) return;
    PickState pick;
    const Placed a = Place(xyz[0]), b = Place(xyz[1]);
    // While picking, each segment is judged alone, even inside a batch.
    if (Picking()) {
        Line(a, b, lineColor_, -1, pick);
        EndPick(pick);
        return;
    }
    if (!inBatch_) {
        Line(a, b, lineColor_, primitives_++, pick);
        return;
    }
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
    // A batch still open takes a fresh number from the restarted count with its next segment.
    batch_ = -1;
}
