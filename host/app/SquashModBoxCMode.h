// SquashModBoxCMode: the sub-object squash tool: drags of the selection
// scale the constrained axes and the others inversely.
#pragma once

#include "host/app/ScaleModBox.h"
#include "host/app/SubModSelectionProcessor.h"
#include "host/app/SubObjectToolMode.h"

class HOST_API SquashModBoxCMode : public SubObjectToolMode {
public:
    SquashModBoxCMode(BaseObject* obj, IObjParam* ip);

    SubModSelectionProcessor& SelectionProcessor() override { return mouseProc; }
    ScaleModBox& TransformBox() { return transProc; }

private:
    ScaleModBox transProc;  // made before the processor that drives it
    SubModSelectionProcessor mouseProc;
};
