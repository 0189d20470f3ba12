// A modifier that turns a shape into a mesh: every line of the shape is
// swept along the shape's local z axis by the amount into a wall, and closed
// lines are capped at the start and at the end (each cap when it is on).
// Walls and caps face outward whichever way an outline runs.
#pragma once

#include "host/geometry/Mesh.h"
#include "host/geometry/PolyShape.h"
#include "host/objects/Modifier.h"

// Stored in scene files: never change. Files written before the extrude had
// an ID of its own stored it under the default controller's ID (0x5ab1e003,
// 0), told apart by its modifier super class; the scene file reads both.
constexpr Class_ID extrudeModifierClassID(0x5ab1e005, 0);
constexpr Class_ID extrudeModifierOldClassID(0x5ab1e003, 0);

class HOST_API ExtrudeModifier : public Modifier {
public:
    explicit ExtrudeModifier(float amount = 1.0f, bool capStart = true, bool capEnd = true);

    Class_ID ClassID() override;
    void GetClassName(WStr& s) const override;
    // A spline shape.
    Class_ID InputType() override;
    // Points the state at a new triangle-mesh object; leaves a state whose
    // object is not a spline shape alone.
    void ModifyObject(TimeValue t, ObjectState& os) override;
    ReferenceTarget* Clone(RemapDir& remap) override;

    float GetAmount() const { return amount_; }
    bool CapStart() const { return capStart_; }
    bool CapEnd() const { return capEnd_; }
    // Changes the amount and tells the dependents.
    void SetAmount(float amount);

private:
    float amount_;
    bool capStart_;
    bool capEnd_;
};

// mesh = the extrusion of shape's lines by amount along z: for each line its
// wall (two rings of points, two faces per segment, the segment's material
// ID), then its start cap and its end cap.
HOST_API void BuildExtrudeMesh(const PolyShape& shape, float amount, bool capStart, bool capEnd, Mesh& mesh);
