// UScaleModBoxCMode: the sub-object uniform scale tool: drags of the
// selection scale it alike along all axes.
#pragma once

#include "host/app/ScaleModBox.h"
#include "host/app/SubModSelectionProcessor.h"
#include "host/app/SubObjectToolMode.h"

class HOST_API UScaleModBoxCMode : public SubObjectToolMode {
public:
    UScaleModBoxCMode(BaseObject* obj, IObjParam* ip);

    SubModSelectionProcessor& SelectionProcessor() override { return mouseProc; }
    ScaleModBox& TransformBox() { return transProc; }

private:
    ScaleModBox transProc;  // made before the processor that drives it
    SubModSelectionProcessor mouseProc;
};
