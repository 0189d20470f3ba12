/*
 * Both directions are empty, so undoing or redoing this record changes no state by itself.
 */
#include "simplecomposite/OperandSelectionChangeRestore.h"

OperandSelectionChangeRestore::~OperandSelectionChangeRestore() = default;
void OperandSelectionChangeRestore::Restore(int) {}
void OperandSelectionChangeRestore::Redo() {}
WStr OperandSelectionChangeRestore::Description() { return WStr(L"OperandSelectionChangeRestore"); }
