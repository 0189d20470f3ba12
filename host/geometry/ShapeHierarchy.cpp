/*
 * Appends entries to a forest; a parent must already be there, or the new entry goes to the top.
 */
#include "host/geometry/ShapeHierarchy.h"

int GenericHierarchy::AddEntry(int data, int parent) {
    if (parent < -1 || parent >= Count()) parent = -1;
    entries_.push_back(Entry{data, parent});
    return Count() - 1;
}
