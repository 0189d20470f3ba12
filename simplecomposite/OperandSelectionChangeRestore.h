// OperandSelectionChangeRestore: marks the undo entry of a component
// selection change. It carries nothing; the OpSelectionRestore records put
// after it do the work.
#pragma once

#include "host/refs/Hold.h"

class OperandSelectionChangeRestore : public RestoreObj {
public:
    ~OperandSelectionChangeRestore() override;
    void Restore(int isUndo) override;
    void Redo() override;
    WStr Description() override;
};
