// RotateModBox: the transform box of the sub-object rotate tool (no angle
// snap), with the system rotate cursor.
#pragma once

#include "host/app/RotateTransformer.h"
#include "host/app/TransformModBox.h"

class HOST_API RotateModBox : public TransformModBox {
public:
    RotateModBox(BaseObject* obj, IObjParam* ip) : TransformModBox(obj, ip), transformer_(ip, false) {}

    HCURSOR GetTransformCursor() override;
    Transformer& GetTransformer() override { return transformer_; }

private:
    RotateTransformer transformer_;
};
