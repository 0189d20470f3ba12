// SelectModBox: the transform box of the sub-object select tool. Its
// transformer never moves: the select tool's drags only select. It shows the
// system select cursor.
#pragma once

#include "host/app/MoveTransformer.h"
#include "host/app/TransformModBox.h"

class HOST_API SelectModBox : public TransformModBox {
public:
    SelectModBox(BaseObject* obj, IObjParam* ip) : TransformModBox(obj, ip), transformer_(ip, false) {}

    HCURSOR GetTransformCursor() override;
    Transformer& GetTransformer() override { return transformer_; }

private:
    MoveTransformer transformer_;
};
