// TransformSettings: what the transform tools remember per kind of tool, at
// the object level and at the sub-object level apart: the reference
// coordinate system (A), the axis constraint (B) and the transform centre
// (C). Kinds: 0 move, 1 rotate, 2 scale, 3 squash; the centre is kept for
// the first three only. The editing interface hands the settings out for
// I_TRANSFORM_SETTINGS and holds the current coordinate system and centre
// that the toolbar shows; Commit makes the current tool's remembered
// settings current, unless the editing interface's settings are locked.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

class IObjParam;

constexpr ULONG I_TRANSFORM_SETTINGS = 0xFEDC;

// Reference coordinate systems.
constexpr int COORDS_VIEW = 0;
constexpr int COORDS_SCREEN = 1;
constexpr int COORDS_LOCAL = 2;  // the edited object's own space
constexpr int COORDS_WORLD = 3;
// Axis constraints.
constexpr int AXIS_X = 0;
constexpr int AXIS_Y = 1;
constexpr int AXIS_XY = 2;
constexpr int AXIS_Z = 3;
// Transform centres.
constexpr int CENTRE_EACH_PIVOT = 0;
constexpr int CENTRE_SELECTION = 1;
constexpr int CENTRE_COORD_ORIGIN = 2;
constexpr int CENTRE_OBJECT_PIVOT = 3;

constexpr int kTransformKinds = 4;
constexpr int kCentreKinds = 3;

class HOST_API TransformSettings {
public:
    explicit TransformSettings(IObjParam* ip) : ip_(ip) {}

    // A kind outside the table reads 0 and writes nothing.
    int GetRefCoordSys(bool subObject, int kind) const;
    void SetRefCoordSys(bool subObject, int kind, int value);
    int GetAxisConstraint(bool subObject, int kind) const;
    void SetAxisConstraint(bool subObject, int kind, int value);
    int GetCentre(bool subObject, int kind) const;
    void SetCentre(bool subObject, int kind, int value);
    // The current tool's kind (move, rotate or scale, at the editing
    // interface's level) gives the current coordinate system, and the
    // current centre unless one centre serves every kind. Nothing while the
    // settings are locked or the current tool transforms nothing.
    void Commit();
    // The kind of tool of command mode id: -1 for a tool that transforms nothing.
    static int KindOfMode(int id);

private:
    int refCoordSys_[2][kTransformKinds] = {{COORDS_VIEW, COORDS_VIEW, COORDS_VIEW, COORDS_VIEW},
                                            {COORDS_VIEW, COORDS_VIEW, COORDS_VIEW, COORDS_VIEW}};
    int axis_[2][kTransformKinds] = {{AXIS_XY, AXIS_Z, AXIS_XY, AXIS_XY}, {AXIS_XY, AXIS_Z, AXIS_XY, AXIS_XY}};
    int centre_[2][kCentreKinds] = {{CENTRE_EACH_PIVOT, CENTRE_EACH_PIVOT, CENTRE_EACH_PIVOT},
                                    {CENTRE_SELECTION, CENTRE_SELECTION, CENTRE_SELECTION}};
    IObjParam* ip_;
};
