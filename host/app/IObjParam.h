// IObjParam: the editing interface the host hands to an object whose
// parameters are open. It is the core interface (the same application object
// as GetCOREInterface()) with the editing services: making nodes for objects,
// the node selection, the command panel's rollup pages, the command modes
// and the Delete key.
#pragma once

#include "host/app/CommandModeStack.h"
#include "host/app/CommandPanel.h"
#include "host/app/CoreInterface.h"
#include "host/app/TransformSettings.h"
#include "host/app/ViewportMouse.h"
#include "host/app/XFormModes.h"
#include "host/foundation/Tab.h"

#include <memory>
#include <vector>

class CommandMode;
class EventUser;
class ModContext;
class Object;
class PickModeCallback;
class PickNodeCallback;
class ViewExp;

using INodeTab = Tab<INode*>;
using ModContextList = Tab<ModContext*>;

// The toolbar buttons of the transform tools.
constexpr int MOVE_BUTTON = 1;
constexpr int ROTATE_BUTTON = 2;
constexpr int NUSCALE_BUTTON = 3;
constexpr int USCALE_BUTTON = 4;
constexpr int SQUASH_BUTTON = 5;
constexpr int SELECT_BUTTON = 6;

class HOST_API IObjParam : public Interface {
public:
    IObjParam();
    ~IObjParam() override;

    // A new top-level node in the scene showing object, named by the object's
    // node name (undoable like every node creation).
    virtual INode* CreateObjectNode(Object* object);

    // The selected nodes, in scene order.
    virtual int GetSelNodeCount();
    // Null for an index outside the selection.
    virtual INode* GetSelNode(int i);
    // Selects node, after deselecting every other node when clearSel is set.
    virtual void SelectNode(INode* node, int clearSel = 1);
    virtual void ClearNodeSelection();
    // The nodes showing the object being edited (as their object or at the
    // bottom of their pipeline), in scene order, each with its modifier
    // context: null, since the object is edited itself, not through a
    // modifier. Appends to both lists.
    virtual void GetModContexts(ModContextList& list, INodeTab& nodes);

    // The application's viewport (640 x 480) and its window.
    virtual ViewExp* GetActiveViewExp();
    virtual HWND GetActiveViewportWindow();
    // The viewport of window hWnd; null for a window that is none.
    virtual ViewExp* GetViewExp(HWND hWnd);
    // The node under pt in the viewport of hWnd that filt (when given)
    // takes; null for none. Every such node is recorded in the viewport's
    // hit list, closest first.
    virtual INode* PickNode(HWND hWnd, IPoint2& pt, PickNodeCallback* filt = nullptr);

    // The object whose parameters the command panel has open, or null; the
    // panel sets it when it opens and closes an object.
    virtual Object* GetCurEditObject();
    virtual void SetCurEditObject(Object* object);
    // Enters sub-object level (0: the object itself) of the object being
    // edited: the object is asked to activate the level and fills in the
    // transform modes the toolbar then runs. Without an object being edited
    // only the level is kept. The modes are offered, not started: the
    // toolbar's tool changes only when the person picks one (UseTool), so
    // entering a level leaves the current command mode as it was, except
    // that a sub-object tool the object no longer hands over stops.
    virtual void SetSubObjectLevel(int level, BOOL force = 0);
    virtual int GetSubObjectLevel();
    const XFormModes& GetXFormModes() const { return xformModes_; }
    // The object being edited says that its pipeline's sub-object selection
    // level changed, so the host refreshes what shows the level. The host
    // counts the notices.
    virtual void PipeSelLevelChanged();
    int PipeSelLevelChangeCount() const { return pipeSelLevelChanges_; }

    // Rollup pages of the command panel (see CommandPanel).
    virtual HWND AddRollupPage(HINSTANCE module, int dlgTemplate, DLGPROC proc, const wchar_t* title, LPARAM param = 0,
                               DWORD flags = 0, int category = ROLLUP_CAT_STANDARD);
    virtual void DeleteRollupPage(HWND hRollup);
    CommandPanel& GetCommandPanel() { return panel; }

    // The toolbar's transform tools. At a sub-object level whose object
    // handed a mode for the tool, picking it makes that mode current (in
    // place of the sub-object tool picked before); otherwise the host's
    // standard mode for the kind of tool becomes current (the scale kinds
    // share one).
    enum class Tool { Move, Rotate, NUScale, UScale, Squash, Select };
    virtual void UseTool(Tool tool);
    Tool CurrentTool() const { return tool_; }
    // The toolbar buttons, numbered as the tool-button states take them
    // (MOVE_BUTTON ... SELECT_BUTTON): shown pressed or released. A command
    // mode presses its button when it starts and releases it when it ends.
    virtual void SetToolButtonState(int button, BOOL pressed);
    bool IsToolButtonPressed(int button) const;
    // The mouse in the application's viewport.
    ViewportMouse& GetViewportMouse() { return mouse_; }

    // Command modes (see CommandModeStack).
    virtual CommandMode* GetCommandMode();
    virtual void SetStdCommandMode(int cid);
    virtual void PushCommandMode(CommandMode* mode);
    // Takes mode off the stack (cancelling its mouse sequence first) and
    // forgets it as a handed sub-object mode: the mode may go after this.
    virtual void DeleteMode(CommandMode* mode);
    virtual void SetPickMode(PickModeCallback* callback);
    virtual void ClearPickMode();
    CommandModeStack& GetCommandModeStack() { return modes; }

    // Interfaces by id: the transform settings for I_TRANSFORM_SETTINGS;
    // null for any other id.
    virtual void* GetInterface(ULONG id);
    // The toolbar's current reference coordinate system and transform
    // centre (see TransformSettings).
    virtual int GetRefCoordSys();
    virtual void SetRefCoordSys(int value);
    virtual int GetPivotMode();
    virtual void SetPivotMode(int value);
    // While locked (pairs nest), committed tool settings do not become current.
    virtual void LockTransformSettings();
    virtual void UnlockTransformSettings();
    bool AreTransformSettingsLocked() const { return settingsLocks_ > 0; }
    // Whether one transform centre serves every kind of tool (the host's
    // preference) rather than each kind keeping its own.
    virtual int IsCentreShared();
    void SetCentreShared(bool on) { centreShared_ = on; }

    // The Delete key: while registered, a user hears of every press. A user
    // registered twice is told once.
    virtual void RegisterDeleteUser(EventUser* user);
    virtual void UnRegisterDeleteUser(EventUser* user);
    int DeleteUserCount() const { return static_cast<int>(deleteUsers.size()); }
    // A person pressed Delete with the viewports focused.
    void PressDeleteKey();

private:
    CommandMode* HandedMode(Tool tool) const;

    Object* curEditObject_ = nullptr;
    Tool tool_ = Tool::Move;
    std::vector<int> pressedButtons_;
    ViewportMouse mouse_{this};
    int subObjectLevel_ = 0;
    XFormModes xformModes_;
    int pipeSelLevelChanges_ = 0;
    CommandPanel panel;
    CommandModeStack modes{this};
    std::unique_ptr<ViewExp> viewport_;
    TransformSettings settings_{this};
    int refCoordSys_ = COORDS_VIEW;
    int pivotMode_ = CENTRE_EACH_PIVOT;
    int settingsLocks_ = 0;
    bool centreShared_ = false;
    HWND viewportWindow_ = nullptr;
    std::vector<EventUser*> deleteUsers;
};

// The application's editing interface.
HOST_API IObjParam* GetEditingInterface();
