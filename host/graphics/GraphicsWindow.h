// GraphicsWindow: the drawing surface of one viewport. It projects what
// objects draw through the current transform (object to world) and a camera
// (world to view, then a perspective or orthographic projection) onto a
// viewport of a given size in pixels.
//
// Two modes, chosen by the rendering limits. Normally it draws: every visible
// line is recorded (DrawnLines) with its colour, and can be written out as an
// image (SvgWriter). With GW_PICK set it hit-tests instead: the same drawing
// calls draw nothing and only test their lines against the hit region, and a
// primitive (one polyline call, one segment call) that counts as hit sets the
// hit code, which stays set until clearHitCode(). A window selection counts a
// primitive only when all of it lies inside the region.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/HostExport.h"
#include "host/foundation/Matrix3.h"
#include "host/foundation/Ray.h"
#include "host/foundation/Types.h"
#include "host/graphics/DrawnLine.h"
#include "host/graphics/HitRegion.h"
#include "host/graphics/Material.h"

#include <vector>

enum ColorType { LINE_COLOR = 0 };

// Rendering limits.
constexpr DWORD GW_WIREFRAME = 0x1;
constexpr DWORD GW_ILLUM = 0x2;
constexpr DWORD GW_PICK = 0x1000;      // hit-test mode
constexpr DWORD GW_BOX_MODE = 0x2000;  // objects are shown as their boxes

class HOST_API GraphicsWindow {
public:
    // A viewport of width x height pixels (at least 1 x 1), looking down the
    // world's -Z axis through a 45 degree perspective from (0, 0, 100).
    GraphicsWindow(int width = 640, int height = 480);
    GraphicsWindow(const GraphicsWindow&) = delete;
    GraphicsWindow& operator=(const GraphicsWindow&) = delete;
    ~GraphicsWindow();

    // Camera.
    void setViewportSize(int width, int height);
    int getWinSizeX() const { return width_; }
    int getWinSizeY() const { return height_; }
    // World to view; the camera looks down the view's -Z axis, +Y up.
    void setView(const Matrix3& worldToView) {
        view_ = worldToView;
        objectToView_ = transform_ * view_;
    }
    const Matrix3& getView() const { return view_; }
    // A camera at eye looking at target, up showing upwards in the picture:
    // sets the view. False, and nothing changed, when eye and target
    // coincide or up runs along the line of sight.
    bool setLookAt(const Point3& eye, const Point3& target, const Point3& up = Point3(0.0f, 0.0f, 1.0f));
    // Moves the camera so that the world box fills the viewport but for a
    // margin of the given pixels on every side, seen from the direction the
    // camera looks now: a perspective camera moves along its line of sight
    // to the box's centre, an orthographic one centres the box and changes
    // its scale. False, and nothing changed, for an empty box or a margin
    // that leaves no room.
    bool zoomToFit(const Box3& world, int marginPixels = 8);
    // Horizontal field of view in radians, strictly between 0 and pi;
    // answers false and changes nothing for any other value.
    bool setPerspective(float fov);
    // Pixels per world unit, above 0; answers false otherwise.
    bool setOrthographic(float pixelsPerUnit);
    bool isPerspectiveView() const { return perspective_; }
    // An object-space point through the current transform and the camera to
    // pixels (z: depth). False for a point behind the camera.
    bool transPoint(const Point3& in, Point3& out) const;
    // The world ray through the pixel (x, y), along the line of sight: from
    // the camera in a perspective view, from the view plane in an
    // orthographic one; dir has unit length.
    Ray pixelRay(float x, float y) const;
    // World units per pixel at the depth of the world point p (at least the
    // near plane's); fixed in an orthographic view.
    float worldPerPixel(const Point3& p) const;

    // Object to world for what is drawn next.
    void setTransform(const Matrix3& m) {
        transform_ = m;
        objectToView_ = transform_ * view_;
    }
    const Matrix3& getTransform() const { return transform_; }
    void setColor(ColorType t, const Point3& c);
    void setColor(ColorType t, float r, float g, float b) { setColor(t, Point3(r, g, b)); }
    Point3 getColor(ColorType t) const;
    void setMaterial(const Material& m, int index = 0);
    const Material& getMaterial() const { return material_; }
    int getMaterialIndex() const { return materialIndex_; }
    void setRndLimits(DWORD limits) { limits_ = limits; }
    DWORD getRndLimits() const { return limits_; }

    // Hit testing. The region is copied; null leaves a region nothing lies in.
    void setHitRegion(const HitRegion* region);
    const HitRegion& getHitRegion() const { return region_; }
    void clearHitCode();
    bool checkHitCode() const { return hitCode_; }
    void setHitCode(bool hit) { hitCode_ = hit; }
    // The least distance (pixels) of the hits since clearHitCode(); 0 for
    // regions other than points.
    DWORD getHitDistance() const { return hitDistance_; }

    // A polyline of ct points (object space). rgb, when given, holds one
    // colour per point, the colour of the edge that starts there; otherwise
    // the line colour is used. closed adds the edge from the last point back
    // to the first. es, when given, holds one flag per edge: 0 hides it.
    void polyline(int ct, const Point3* xyz, const Point3* rgb, int closed, const int* es);
    // A batch of segments counts as one primitive when drawn.
    void startSegments();
    // One segment from xyz[0] to xyz[1] in the line colour; nothing when vis is 0.
    void segment(const Point3* xyz, int vis);
    void endSegments();

    // What was drawn since the last ClearDrawing(), in drawing order: every
    // line in front of the camera, also one that falls outside the viewport.
    const std::vector<DrawnLine>& DrawnLines() const { return lines_; }
    // How many of DrawnLines() reach into the viewport. None after drawing
    // means the camera saw nothing of it (a view that looks away, or a
    // scale that puts it beside the picture): zoomToFit brings it in.
    int LinesInViewport() const;
    int PrimitiveCount() const { return primitives_; }
    void ClearDrawing();

private:
    // Where a primitive's test stands while its lines are tested.
    struct PickState {
        bool any = false;
        bool all = true;
        float distance = 0.0f;
    };
    bool Picking() const { return (limits_ & GW_PICK) != 0; }
    // An object-space point, where the current transform puts it in the
    // world (only while drawing) and in view space.
    struct Placed {
        Point3 world, view;
    };
    Placed Place(const Point3& p) const;
    // Projects one line from view space, clipped to the camera's near plane;
    // false when nothing of it lies in front of the camera. clipped tells
    // whether part of it was cut away.
    bool ProjectLine(Point3 va, Point3 vb, Point3& pa, Point3& pb, bool& clipped) const;
    Point3 ToPixels(const Point3& viewPoint) const;
    void Line(const Placed& a, const Placed& b, const Point3& color, int primitive, PickState& pick);
    void EndPick(const PickState& pick);

    int width_ = 640, height_ = 480;
    Matrix3 view_;
    bool perspective_ = true;
    float fov_ = 0.785398f;
    float pixelsPerUnit_ = 1.0f;

    Matrix3 transform_;
    Matrix3 objectToView_;        // transform_ * view_
    std::vector<Placed> placed_;  // scratch of polyline
    Point3 lineColor_{1.0f, 1.0f, 1.0f};
    Material material_;
    int materialIndex_ = 0;
    DWORD limits_ = GW_WIREFRAME;

    HitRegion region_;
    bool hitCode_ = false;
    DWORD hitDistance_ = 0;

    std::vector<DrawnLine> lines_;
    int primitives_ = 0;
    bool inBatch_ = false;
    int batch_ = -1;  // primitive of the open segment batch, -1 before its first segment
};
