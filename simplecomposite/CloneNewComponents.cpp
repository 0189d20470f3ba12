/*
 * Replaces a column's shared object with a deep copy, one column for each call.
 */
#include "simplecomposite/CloneNewComponents.h"

#include "host/refs/RemapDir.h"
#include "simplecomposite/SimpleComposite.h"

void CloneNewComponents::proc(int index) {
    IRefArray& rows = *composite;
    if (index < 0 || index >= rows.NumRefCols()) return;
    ReferenceTarget* object = rows.GetReference(0, index);
    if (!object) return;
    // Only row 0 changes; if no copy is made, the column keeps the shared object.
    if (ReferenceTarget* copy = CloneRefHierarchy(object)) rows.ReplaceReference(0, index, copy, 1);
}
