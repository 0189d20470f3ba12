/*
 * Builds the sub-object move tool by joining a move box to the selection processor that drives it,
 * with transform on drag switched on.
 */
#include "host/app/MoveModBoxCMode.h"

#include "host/app/IObjParam.h"

MoveModBoxCMode::MoveModBoxCMode(BaseObject* obj, IObjParam* editing)
    : SubObjectToolMode(obj, editing, MOVE_COMMAND, CID_SUBOBJMOVE, MOVE_BUTTON),
      transProc(obj, editing),
      mouseProc(&transProc, obj, editing) {
    mouseProc.SetTransformOnDrag(1);
}
