// SimpleComposite: dragging the selected components. The drag's placement is
// captured once when it starts; each step becomes one request handed to the
// chosen components' controllers.
#include "simplecomposite/SimpleComposite.h"

#include "enumerators/AmbientTmEnumerator.h"
#include "host/scene/SetXFormPacket.h"

void SimpleComposite::TransformStart(TimeValue) {
    AmbientTmEnumerator ambient(this, nullptr);
    DoEnumDependents(&ambient);
    if (ambient.TmIsValid()) ambientTM = ambient.AmbientTm();
}

void SimpleComposite::Move(TimeValue t, Matrix3&, Matrix3& tmAxis, Point3& val, BOOL) {
    SetXFormPacket request(val, ambientTM, tmAxis);
    TransformComponents(t, request, insertPtAdjustActive);
}

void SimpleComposite::Rotate(TimeValue t, Matrix3&, Matrix3& tmAxis, Quat& val, BOOL localOrigin) {
    SetXFormPacket request(val, localOrigin != 0, ambientTM, tmAxis);
    TransformComponents(t, request, insertPtAdjustActive);
}

void SimpleComposite::Scale(TimeValue t, Matrix3&, Matrix3& tmAxis, Point3& val, BOOL localOrigin) {
    SetXFormPacket request(val, localOrigin != 0, ambientTM, tmAxis);
    TransformComponents(t, request, insertPtAdjustActive);
}
