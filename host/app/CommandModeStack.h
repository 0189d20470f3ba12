// CommandModeStack: the host's command modes. The bottom is always one of
// the host's standard modes; plug-ins push their own modes above it, and a
// pick mode goes on top while it runs. The stack does not own pushed modes.
// Every change of the current mode runs the old mode's ExitMode, the new
// one's EnterMode and, when the new mode asks for it (ChangeFG), its
// change-foreground callback at the current time.
#pragma once

#include "host/app/CommandMode.h"
#include "host/foundation/HostExport.h"

#include "host/foundation/Point3.h"
#include "host/windows/WinTypes.h"

#include <memory>
#include <vector>

class IObjParam;
class PickModeCallback;
class ViewExp;

class HOST_API CommandModeStack {
public:
    // ip is the editing interface that pick callbacks are handed.
    explicit CommandModeStack(IObjParam* ip = nullptr);
    ~CommandModeStack();
    CommandModeStack(const CommandModeStack&) = delete;
    CommandModeStack& operator=(const CommandModeStack&) = delete;

    CommandMode* Current();
    // Ends every pushed mode and the pick mode, and makes the standard mode
    // cid current (an unknown id gives CID_OBJMOVE).
    void SetStandard(int cid);
    // Makes mode current; a mode already on the stack moves to the top.
    void Push(CommandMode* mode);
    // Takes the top pushed mode off; the standard mode stays.
    void Pop();
    // Replaces the top pushed mode by mode (pushes it when none is pushed).
    void Set(CommandMode* mode);
    // Takes mode off the stack wherever it is; the mode below becomes current.
    void Remove(CommandMode* mode);
    bool Contains(CommandMode* mode) const;
    // Starts the pick mode for callback on top of the stack (ending a pick
    // mode that ran for another callback); ClearPick ends it.
    void SetPick(PickModeCallback* callback);
    void ClearPick();
    PickModeCallback* PickCallback() const { return pickCallback; }
    // A click at m in the viewport vpt (window hWnd) while the pick mode
    // runs: the callback hit-tests there and, on a hit, picks; a pick it
    // answers nonzero for ends the mode. Answers whether it picked. The pick
    // mode's mouse procedure comes here.
    bool PickClick(HWND hWnd, ViewExp* vpt, IPoint2 m);
    // A right click while the pick mode runs; ends it when the callback says
    // so. Answers whether the mode ended.
    bool PickRightClick(ViewExp* vpt);
    int Depth() const { return static_cast<int>(pushed.size()); }

private:
    class StandardMode;
    class PickMode;
    class PickMouse;
    void Switch(CommandMode* before);

    IObjParam* ip;
    std::vector<std::unique_ptr<StandardMode>> standards;
    StandardMode* standard;
    std::unique_ptr<PickMode> pick;
    PickModeCallback* pickCallback = nullptr;
    std::vector<CommandMode*> pushed;
};
