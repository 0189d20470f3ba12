#include "simplecomposite/AssignedMtlIDRestore.h"

#include "simplecomposite/SimpleComposite.h"

AssignedMtlIDRestore::AssignedMtlIDRestore(SimpleComposite* c, MtlID was, MtlID now)
    : CompositeRestore(c), before(was), after(now) {}

void AssignedMtlIDRestore::Restore(int) { Put(before); }
void AssignedMtlIDRestore::Redo() { Put(after); }
WStr AssignedMtlIDRestore::Description() { return WStr(L"AssignedMtlIDRestore"); }

void AssignedMtlIDRestore::Put(MtlID id) {
    if (!composite) return;
    const MtlID was = composite->assignedMtlID;
    composite->assignedMtlID = id;
    try {
        composite->NotifyDependents(FOREVER, PART_MTLID, REFMSG_CHANGE);
    } catch (...) {
        composite->assignedMtlID = was;  // an undo or redo that fails changes nothing
        throw;
    }
}
