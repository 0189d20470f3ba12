/*
 * Switches a composite between two stored material IDs, with undo and redo sharing one path that
 * differs only in the value passed.
 */
#include "simplecomposite/AssignedMtlIDRestore.h"

#include "simplecomposite/SimpleComposite.h"

AssignedMtlIDRestore::AssignedMtlIDRestore(SimpleComposite* c, MtlID was, MtlID now)
    : CompositeRestore(c), before(was), after(now) {}

void AssignedMtlIDRestore::Restore(int) { Put(before); }
void AssignedMtlIDRestore::Redo() { Put(after); }
WStr AssignedMtlIDRestore::Description() { return WStr(L"AssignedMtlIDRestore"); }

void AssignedMtlIDRestore::Put(MtlID id) {
    if (!composite) return;
    composite->assignedMtlID = id;
    // Sent after the assignment, so a dependent that reads the ID during the message sees the new
    // one.
    composite->NotifyDependents(FOREVER, PART_MTLID, REFMSG_CHANGE);
}
