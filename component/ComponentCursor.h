// ComponentCursor: one walk over a container's valid components for the
// library's own work (combined geometry, display, hit tests, boxes,
// classification). Over a container that offers its ComponentRecords it
// reads the storage directly, without a virtual call a step; over any other
// it walks a fresh iterator from MakeIterator() and releases it at the end.
// Either way it yields the components the forward iterator yields, in the
// same order, and a locked container looks empty.
#pragma once

#include "component/ComponentIterator.h"
#include "component/ComponentRecords.h"
#include "component/IComponent.h"

class COMPOSITE_API ComponentCursor {
public:
    ComponentCursor(IComponent& container, const ComponentRecords* records);
    ComponentCursor(const ComponentCursor&) = delete;
    ComponentCursor& operator=(const ComponentCursor&) = delete;
    ~ComponentCursor();

    bool Done() const {
        if (records_) return records_->Locked() || index_ >= records_->Columns();
        return !it_ || it_->IsDone();
    }
    void Next() {
        if (records_) {
            ++index_;
            SkipInvalid();
        } else {
            it_->Next();
        }
    }
    // Moves forward to the first valid component at or after i; never back.
    void SeekForward(int i);
    int Index() const { return records_ ? index_ : it_->SubObjIndex(); }
    Object* GetObject() const { return records_ ? records_->GetObject(index_) : it_->GetComponentObject(); }
    Control* GetControl() const { return records_ ? records_->GetControl(index_) : it_->GetComponentControl(); }
    bool Hidden() const { return records_ ? records_->Hidden(index_) : it_->Hidden(); }
    bool Selected() const { return records_ ? records_->Selected(index_) : it_->Selected(); }

    // The component's own IComponent when its base object is a container;
    // with iface set also that base object's answer to id (as the iterator's
    // GetComponent).
    IComponent* GetComponent(void** iface, ULONG id) const;
    // Composes the component's transform at t onto tm, narrowing valid.
    void Place(TimeValue t, Matrix3& tm, Interval* valid) const;
    // A temporary node standing for node with the component's transform at
    // t; give it back to DisposeComponentINode.
    INode* GetComponentINode(TimeValue t, INode* node) const;
    void DisposeComponentINode(INode* node) const;
    bool WantsDisplay(ULONG flags) const;
    Point3 DisplayColor(ULONG flags, INode* node, GraphicsWindow* gw) const;

private:
    void SkipInvalid() {
        const int columns = records_->Columns();
        while (index_ < columns && !records_->Valid(index_)) ++index_;
    }

    const ComponentRecords* records_;
    ComponentIterator* it_ = nullptr;
    int index_ = 0;
};
