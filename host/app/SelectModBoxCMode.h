// SelectModBoxCMode: the sub-object select tool: clicks select; its drags
// never transform (its processor's switch stays 0).
#pragma once

#include "host/app/SelectModBox.h"
#include "host/app/SubModSelectionProcessor.h"
#include "host/app/SubObjectToolMode.h"

class HOST_API SelectModBoxCMode : public SubObjectToolMode {
public:
    SelectModBoxCMode(BaseObject* obj, IObjParam* ip);

    SubModSelectionProcessor& SelectionProcessor() override { return mouseProc; }
    SelectModBox& TransformBox() { return transProc; }

private:
    SelectModBox transProc;  // made before the processor that drives it
    SubModSelectionProcessor mouseProc;
};
