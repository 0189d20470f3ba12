// MoveTransformer: a drag moves the selection by the world offset between
// the points under the mouse at the start and now, both taken on the plane
// through the axis system's origin that the axis constraint allows (its XY
// plane for XY; for one axis the plane holding it that faces the camera
// most, the offset then kept to that axis). So a drag in a view's plane
// moves by exactly the world distance the pixels cover at that depth.
#pragma once

#include "host/app/Transformer.h"

class HOST_API MoveTransformer : public Transformer {
public:
    // A transformer made with moves false moves nothing: the select tool's
    // box holds one, so that its drags never move.
    MoveTransformer(IObjParam* ip, bool moves) : Transformer(ip), moves_(moves) {}

    void Apply(BaseObject* obj, TimeValue t, ViewExp& vpt, Matrix3& partm, Matrix3& axis, BOOL localOrigin,
               IPoint2 from, IPoint2 to) override;
    const wchar_t* UndoName() const override { return L"Move"; }
    bool Moves() const { return moves_; }

private:
    bool moves_;
};
