#include "simplecomposite/AssignedMtlIDRestore.h"

#include "simplecomposite/SimpleComposite.h"

AssignedMtlIDRestore::AssignedMtlIDRestore(SimpleComposite* c, MtlID was, MtlID now)
    : composite(c), before(was), after(now) {
    HoldPin(composite);
}

AssignedMtlIDRestore::~AssignedMtlIDRestore() { HoldUnpin(composite); }
void AssignedMtlIDRestore::Restore(int) { Put(before); }
void AssignedMtlIDRestore::Redo() { Put(after); }
WStr AssignedMtlIDRestore::Description() { return WStr(L"AssignedMtlIDRestore"); }

void AssignedMtlIDRestore::TargetDestroyed(ReferenceTarget* target) {
    if (target == composite) composite = nullptr;
}

void AssignedMtlIDRestore::Put(MtlID id) {
    if (!composite) return;
    composite->assignedMtlID = id;
    composite->NotifyDependents(FOREVER, PART_MTLID, REFMSG_CHANGE);
}
