// RotateModBoxCMode: the sub-object rotate tool: clicks select, drags of the
// selection turn it.
#pragma once

#include "host/app/RotateModBox.h"
#include "host/app/SubModSelectionProcessor.h"
#include "host/app/SubObjectToolMode.h"

class HOST_API RotateModBoxCMode : public SubObjectToolMode {
public:
    RotateModBoxCMode(BaseObject* obj, IObjParam* ip);

    SubModSelectionProcessor& SelectionProcessor() override { return mouseProc; }
    RotateModBox& TransformBox() { return transProc; }

private:
    RotateModBox transProc;  // made before the processor that drives it
    SubModSelectionProcessor mouseProc;
};
