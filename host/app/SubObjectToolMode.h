// SubObjectToolMode: what the six sub-object tools (MoveModBoxCMode and its
// siblings) share. Each is made on the object being edited and the editing
// interface; it answers its class number and id, hands the host its
// selection processor as a mouse procedure of two points, changes the
// foreground through a ChangeFGObject on the object whenever it follows a
// mode that is not itself, and shows its toolbar button pressed while it is
// current.
#pragma once

#include "host/app/ChangeFGObject.h"
#include "host/app/CommandMode.h"
#include "host/objects/Object.h"

class IObjParam;
class SubModSelectionProcessor;

class HOST_API SubObjectToolMode : public CommandMode {
public:
    int Class() override { return class_; }
    int ID() override { return id_; }
    MouseCallBack* MouseProc(int* numPoints) override;
    ChangeForegroundCallback* ChangeFGProc() override { return &fgProc; }
    BOOL ChangeFG(CommandMode* oldMode) override;
    void EnterMode() override;
    void ExitMode() override;
    virtual SubModSelectionProcessor& SelectionProcessor() = 0;
    int ToolButton() const { return button_; }

protected:
    SubObjectToolMode(BaseObject* obj, IObjParam* editing, int commandClass, int id, int button)
        : fgProc(obj), ip(editing), class_(commandClass), id_(id), button_(button) {}

    ChangeFGObject fgProc;
    IObjParam* ip;

private:
    int class_, id_, button_;
};
