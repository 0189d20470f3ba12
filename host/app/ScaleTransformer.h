// ScaleTransformer: a drag scales the selection by a factor of 1 + 1% per
// pixel of upward motion (never below 0.01). Which axes take it follows the
// current tool's class: the uniform scale scales all three axes alike, the
// non-uniform scale the constrained axes only, and the squash scales the
// constrained axes by the factor and the others inversely, so that the
// volume stays (one axis by f, the other two by 1 / sqrt(f); two axes by f,
// the third by 1 / f^2).
#pragma once

#include "host/app/Transformer.h"

class HOST_API ScaleTransformer : public Transformer {
public:
    explicit ScaleTransformer(IObjParam* ip) : Transformer(ip) {}

    void Apply(BaseObject* obj, TimeValue t, ViewExp& vpt, Matrix3& partm, Matrix3& axis, BOOL localOrigin,
               IPoint2 from, IPoint2 to) override;
    const wchar_t* UndoName() const override { return L"Scale"; }
    // The factor of a drag of dy pixels downwards.
    static float Factor(int dy);
    // The factors along the axis system's axes for factor f, for a tool of
    // class commandClass and the axis constraint.
    static Point3 Factors(float f, int commandClass, int constraint);
};
