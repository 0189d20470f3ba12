/*
 * Passes the transform box to the base processor and keeps its own pointer for the cursor, so the
 * box must outlive it.
 */
#include "host/app/SubModSelectionProcessor.h"

#include "host/app/TransformModBox.h"
#include "host/windows/WinApi.h"

SubModSelectionProcessor::SubModSelectionProcessor(TransformModBox* mproc, BaseObject* obj, IObjParam* ip)
    : GenModSelectionProcessor(mproc, obj, ip), box_(mproc) {}

HCURSOR SubModSelectionProcessor::GetTransformCursor() { return box_ ? box_->GetTransformCursor() : LoadArrowCursor(); }
