// NUScaleModBoxCMode: the sub-object non-uniform scale tool: drags of the
// selection scale it along the constrained axes.
#pragma once

#include "host/app/ScaleModBox.h"
#include "host/app/SubModSelectionProcessor.h"
#include "host/app/SubObjectToolMode.h"

class HOST_API NUScaleModBoxCMode : public SubObjectToolMode {
public:
    NUScaleModBoxCMode(BaseObject* obj, IObjParam* ip);

    SubModSelectionProcessor& SelectionProcessor() override { return mouseProc; }
    ScaleModBox& TransformBox() { return transProc; }

private:
    ScaleModBox transProc;  // made before the processor that drives it
    SubModSelectionProcessor mouseProc;
};
