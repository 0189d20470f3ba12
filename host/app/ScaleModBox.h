// ScaleModBox: the transform box of the three sub-object scale tools; the
// transformer scales as the current tool's class says. It shows a cursor of
// its own.
#pragma once

#include "host/app/ScaleTransformer.h"
#include "host/app/TransformModBox.h"

class HOST_API ScaleModBox : public TransformModBox {
public:
    ScaleModBox(BaseObject* obj, IObjParam* ip) : TransformModBox(obj, ip), transformer_(ip) {}

    HCURSOR GetTransformCursor() override;
    Transformer& GetTransformer() override { return transformer_; }

private:
    ScaleTransformer transformer_;
};
