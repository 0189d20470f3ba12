// MoveModBox: the transform box of the sub-object move tool, with the system
// move cursor.
#pragma once

#include "host/app/MoveTransformer.h"
#include "host/app/TransformModBox.h"

class HOST_API MoveModBox : public TransformModBox {
public:
    MoveModBox(BaseObject* obj, IObjParam* ip) : TransformModBox(obj, ip), transformer_(ip, true) {}

    HCURSOR GetTransformCursor() override;
    Transformer& GetTransformer() override { return transformer_; }

private:
    MoveTransformer transformer_;
};
