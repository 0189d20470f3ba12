/*
 * Builds the sub-object rotate tool by joining a rotate box to the selection processor that drives
 * it, with transform on drag switched on.
 */
#include "host/app/RotateModBoxCMode.h"

#include "host/app/IObjParam.h"

RotateModBoxCMode::RotateModBoxCMode(BaseObject* obj, IObjParam* editing)
    : SubObjectToolMode(obj, editing, ROTATE_COMMAND, CID_SUBOBJROTATE, ROTATE_BUTTON),
      transProc(obj, editing),
      mouseProc(&transProc, obj, editing) {
    mouseProc.SetTransformOnDrag(1);
}
