/*
 * Hands the select tool's own box to its processor and turns drag transforms off, so StartDrag
 * refuses every drag.
 */
#include "host/app/SelectModBoxCMode.h"

#include "host/app/IObjParam.h"

SelectModBoxCMode::SelectModBoxCMode(BaseObject* obj, IObjParam* editing)
    : SubObjectToolMode(obj, editing, SELECT_COMMAND, CID_SUBOBJSELECT, SELECT_BUTTON),
      transProc(obj, editing),
      mouseProc(&transProc, obj, editing) {
    mouseProc.SetTransformOnDrag(0);
}
