/*
 * Hands the squash tool's own box to its processor and turns drag transforms on, since a new
 * processor only selects.
 */
#include "host/app/SquashModBoxCMode.h"

#include "host/app/IObjParam.h"

SquashModBoxCMode::SquashModBoxCMode(BaseObject* obj, IObjParam* editing)
    : SubObjectToolMode(obj, editing, SQUASH_COMMAND, CID_SUBOBJSQUASH, SQUASH_BUTTON),
      transProc(obj, editing),
      mouseProc(&transProc, obj, editing) {
    mouseProc.SetTransformOnDrag(1);
}
