/*
 * Undo and redo of one material ID share a single path: both hand their stored ID to a setter that
 * writes it into the component table and then notifies dependents.
 */
#include "simplecomposite/AssignedMtlIDRestore.h"

#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/SimpleComposite.h"

namespace tavlo {

AssignedMtlIDRestore::AssignedMtlIDRestore(SimpleComposite* c, MtlID was, MtlID now)
    : CompositeRestore(c), before(was), after(now) {}

void AssignedMtlIDRestore::Restore(int) { Put(before); }
void AssignedMtlIDRestore::Redo() { Put(after); }
WStr AssignedMtlIDRestore::Description() { return WStr(L"AssignedMtlIDRestore"); }

void AssignedMtlIDRestore::Put(MtlID id) {
    if (!composite) return;
    MtlID& assigned = composite->Table().AssignedMtlID();
    // The rollback value is read from the table itself, so a throwing notification leaves whatever
    // was there before this call.
    const MtlID was = assigned;
    assigned = id;
    try {
        composite->NotifyDependents(FOREVER, PART_MTLID, REFMSG_CHANGE);
    } catch (...) {
        assigned = was;  // an undo or redo that fails changes nothing
        throw;
    }
}

}  // namespace tavlo
