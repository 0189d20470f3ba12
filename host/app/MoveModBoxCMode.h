// MoveModBoxCMode: the sub-object move tool: clicks select, drags of the
// selection move it.
#pragma once

#include "host/app/MoveModBox.h"
#include "host/app/SubModSelectionProcessor.h"
#include "host/app/SubObjectToolMode.h"

class HOST_API MoveModBoxCMode : public SubObjectToolMode {
public:
    MoveModBoxCMode(BaseObject* obj, IObjParam* ip);

    SubModSelectionProcessor& SelectionProcessor() override { return mouseProc; }
    MoveModBox& TransformBox() { return transProc; }

private:
    MoveModBox transProc;  // made before the processor that drives it
    SubModSelectionProcessor mouseProc;
};
