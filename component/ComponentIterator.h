// ComponentIterator: a cursor over the components of an IComponent. The
// calling pattern: First(); while !IsDone() use the accessors, then Next();
// finally DeleteThis(). The accessors do not check the position: used once
// IsDone() is true they throw TabOutOfRangeException.
#pragma once

#include "host/foundation/HeapOperators.h"
#include "host/foundation/Point3.h"
#include "host/foundation/Types.h"
#include "host/foundation/WStr.h"
#include "export/CompositeExport.h"

class Control;
class GraphicsWindow;
class IComponent;
class INode;
class Object;

class COMPOSITE_API ComponentIterator : public TavloHeapOperators {
public:
    virtual void First() = 0;
    virtual void Next() = 0;
    virtual bool IsDone() = 0;
    virtual void DeleteThis() = 0;
    virtual int SubObjIndex() = 0;
    // The IComponent of the current component when that is itself a
    // container; with iface set, also stores the component's answer to id there.
    virtual IComponent* GetComponent(void** iface, ULONG id) const = 0;
    virtual Object* GetComponentObject() const = 0;
    // A temporary node standing for node with the component's transform; give
    // it back to DisposeComponentINode before moving on.
    virtual INode* GetComponentINode(TimeValue t, INode* node) const = 0;
    virtual void DisposeComponentINode(INode* node) const = 0;
    virtual Control* GetComponentControl() const = 0;
    virtual WStr GetComponentName() = 0;
    virtual bool Selected() const = 0;
    virtual bool Hidden() const = 0;
    virtual bool WantsDisplay(ULONG flags) = 0;
    virtual Point3 DisplayColor(ULONG flags, INode* node, GraphicsWindow* gw) = 0;

protected:
    virtual bool ValidIndex(int index) const = 0;

public:
    virtual ~ComponentIterator();

protected:
    virtual const Object* GetCompositeObject() const = 0;
    virtual Object* GetCompositeObject() = 0;
};
