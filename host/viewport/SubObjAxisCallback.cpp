/*
 * Gives the abstract gizmo callback its out-of-line virtual destructor.
 */
#include "host/viewport/SubObjAxisCallback.h"

SubObjAxisCallback::~SubObjAxisCallback() = default;
