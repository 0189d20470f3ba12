// IObjParam: the editing interface the host hands to an object whose
// parameters are open. It is the core interface (the same application object
// as GetCOREInterface()) with the editing services: making nodes for objects
// and the node selection.
#pragma once

#include "host/app/CoreInterface.h"

class Object;

class HOST_API IObjParam : public Interface {
public:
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

    // The sub-object level the command panel edits at (0 the object level).
    // force sets it even when it is already the current one. Handing the
    // level on to the edited object is the command panel's part.
    virtual void SetSubObjectLevel(int level, BOOL force = 0);
    virtual int GetSubObjectLevel();

private:
    int subObjectLevel_ = 0;
};

// The application's editing interface.
HOST_API IObjParam* GetEditingInterface();
