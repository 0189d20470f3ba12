// RotateTransformer: a drag turns the selection about one axis of the axis
// system (the constrained axis; Z for a plane constraint, which in a view's
// axes points at the viewer), by half a degree per pixel of vertical motion,
// counterclockwise for an upward drag.
#pragma once

#include "host/app/Transformer.h"

class HOST_API RotateTransformer : public Transformer {
public:
    // With angleSnap the angle goes in whole steps of five degrees.
    RotateTransformer(IObjParam* ip, bool angleSnap) : Transformer(ip), angleSnap_(angleSnap) {}

    void Apply(BaseObject* obj, TimeValue t, ViewExp& vpt, Matrix3& partm, Matrix3& axis, BOOL localOrigin,
               IPoint2 from, IPoint2 to) override;
    const wchar_t* UndoName() const override { return L"Rotate"; }
    // The angle (radians) of a drag of dy pixels downwards.
    float Angle(int dy) const;

private:
    bool angleSnap_;
};
