// SubModSelectionProcessor: the selection processor of one sub-object tool,
// driving that tool's transform box. Its switch says whether drags
// transform: the transforming tools set it to 1; the select tool leaves it 0,
// so that its drags only select.
#pragma once

#include "host/app/GenModSelectionProcessor.h"

class TransformModBox;

class HOST_API SubModSelectionProcessor : public GenModSelectionProcessor {
public:
    SubModSelectionProcessor(TransformModBox* mproc, BaseObject* obj, IObjParam* ip);

    void SetTransformOnDrag(int on) { transformOnDrag_ = on; }
    int TransformOnDrag() override { return transformOnDrag_; }
    // The transform box's cursor; the arrow without a box.
    HCURSOR GetTransformCursor() override;

private:
    TransformModBox* box_;
    int transformOnDrag_ = 0;
};
