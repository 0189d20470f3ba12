/*
 * Hands the uniform scale tool's own box to its processor and turns drag transforms on, since a
 * new processor only selects.
 */
#include "host/app/UScaleModBoxCMode.h"

#include "host/app/IObjParam.h"

UScaleModBoxCMode::UScaleModBoxCMode(BaseObject* obj, IObjParam* editing)
    : SubObjectToolMode(obj, editing, USCALE_COMMAND, CID_SUBOBJUSCALE, USCALE_BUTTON),
      transProc(obj, editing),
      mouseProc(&transProc, obj, editing) {
    mouseProc.SetTransformOnDrag(1);
}
