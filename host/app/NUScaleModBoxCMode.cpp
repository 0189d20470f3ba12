/*
 * Builds the non-uniform scale tool by joining a scale box to the selection processor that drives
 * it, with transform on drag switched on.
 */
#include "host/app/NUScaleModBoxCMode.h"

#include "host/app/IObjParam.h"

NUScaleModBoxCMode::NUScaleModBoxCMode(BaseObject* obj, IObjParam* editing)
    : SubObjectToolMode(obj, editing, SCALE_COMMAND, CID_SUBOBJSCALE, NUSCALE_BUTTON),
      transProc(obj, editing),
      mouseProc(&transProc, obj, editing) {
    mouseProc.SetTransformOnDrag(1);
}
