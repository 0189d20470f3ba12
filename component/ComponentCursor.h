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
#include "host/foundation/CodeHints.h"

namespace tavlo {

class COMPOSITE_API ComponentCursor {
public:
    // Inline, as is every step over records: a cursor whose address is never
    // taken keeps its position in a register.
    // With visibleOnly the walk passes over hidden components as well.
    ComponentCursor(IComponent& container, const ComponentRecords* records, bool visibleOnly = false)
        : records_(records), visibleOnly_(visibleOnly) {
        if (!records_) {
            // No column is ever known, so every step takes the iterator's path.
            it_ = StartIterator(container);
            while (visibleOnly_ && it_ && !it_->IsDone() && it_->Hidden()) it_->Next();
            return;
        }
        objects_ = &records_->ObjectRow();
        controls_ = &records_->ControlRow();
        owner_ = &records_->Owner();
        hidden_ = &records_->HiddenBits();
        columns_ = records_->Columns();
        Settle();
    }
    ComponentCursor(const ComponentCursor&) = delete;
    ComponentCursor& operator=(const ComponentCursor&) = delete;
    ~ComponentCursor() {
        if (it_) ReleaseIterator(it_);
    }

    // The steps over records go straight while the position lies among the
    // columns known; the end of those, and every step of an iterator, take
    // the slower path. A cursor over records never asks which kind it is.
    bool Done() const {
        if (index_ < columns_) return owner_->TestAFlag(A_COMPONENT_LOCK);
        return DoneAtEnd();
    }
    void Next() {
        const int i = index_ + 1;
        if (i < columns_) {
            ReferenceTarget* const* objects = objects_->begin();
            ReferenceTarget* const* controls = controls_->begin();
            if (objects[i] && controls[i] && !(visibleOnly_ && (*hidden_)[i])) {
                index_ = i;
                return;
            }
        }
        NextSlowly();
    }
    // Moves forward to the first valid component at or after i; never back.
    void SeekForward(int i) {
        if (!records_) {
            SeekIterator(it_, i, visibleOnly_);
        } else if (i > index_) {
            index_ = i;
            Settle();
        }
    }
    int Index() const { return TAVLO_UNLIKELY(it_) ? it_->SubObjIndex() : index_; }
    Object* GetObject() const {
        if (TAVLO_UNLIKELY(it_)) return it_->GetComponentObject();
        return static_cast<Object*>(objects_->begin()[index_]);
    }
    Control* GetControl() const {
        if (TAVLO_UNLIKELY(it_)) return it_->GetComponentControl();
        return static_cast<Control*>(controls_->begin()[index_]);
    }
    bool Hidden() const { return records_ ? records_->Hidden(index_) : it_->Hidden(); }
    bool Selected() const { return records_ ? records_->Selected(index_) : it_->Selected(); }

    // The component's own IComponent when its base object is a container;
    // with iface set also that base object's answer to id (as the iterator's
    // GetComponent).
    // (These pass the position on by value, so that the cursor itself is
    // never handed out and its position can stay in a register.)
    IComponent* GetComponent(void** iface, ULONG id) const { return ComponentOf(At(), iface, id); }
    // Composes the component's transform at t onto tm, narrowing valid.
    void Place(TimeValue t, Matrix3& tm, Interval* valid) const { PlaceAt(At(), t, tm, valid); }
    // A temporary node standing for node with the component's transform at
    // t; give it back to DisposeComponentINode.
    INode* GetComponentINode(TimeValue t, INode* node) const { return NodeAt(At(), t, node); }
    void DisposeComponentINode(INode* node) const { DisposeNodeAt(At(), node); }
    bool WantsDisplay(ULONG flags) const { return records_ ? !Hidden() : it_->WantsDisplay(flags); }
    Point3 DisplayColor(ULONG flags, INode* node, GraphicsWindow* gw) const {
        return ColorAt(At(), Selected(), flags, node, gw);
    }

private:
    // Where the cursor stands: the records and a column, or an iterator.
    struct Position {
        const ComponentRecords* records;
        ComponentIterator* it;
        int index;
    };
    Position At() const { return Position{records_, it_, index_}; }

    // A new iterator over container, positioned; null when none can be made.
    static ComponentIterator* StartIterator(IComponent& container);
    static void ReleaseIterator(ComponentIterator* it);
    static void SeekIterator(ComponentIterator* it, int i, bool visibleOnly);
    static IComponent* ComponentOf(Position at, void** iface, ULONG id);
    static void PlaceAt(Position at, TimeValue t, Matrix3& tm, Interval* valid);
    static INode* NodeAt(Position at, TimeValue t, INode* node);
    static void DisposeNodeAt(Position at, INode* node);
    static Point3 ColorAt(Position at, bool selected, ULONG flags, INode* node, GraphicsWindow* gw);
    // Moves to the first valid (and, with visibleOnly, visible) component at
    // or after the position; the column count is read again only when the
    // walk reaches its end. The rows are read through locals, so a run of
    // components passed over costs what a plain loop over the rows costs.
    void Settle() const {
        for (;;) {
            ReferenceTarget* const* objects = objects_->begin();
            ReferenceTarget* const* controls = controls_->begin();
            int i = index_;
            if (visibleOnly_) {
                const BitArray& hidden = *hidden_;
                while (i < columns_ && (!objects[i] || !controls[i] || hidden[i])) ++i;
            } else {
                while (i < columns_ && (!objects[i] || !controls[i])) ++i;
            }
            index_ = i;
            if (index_ < columns_) return;
            const int columns = records_->Columns();
            if (columns == columns_) return;
            columns_ = columns;
        }
    }
    // Done past the columns known: an iterator's answer, or the records'
    // after reading the column count again (a component appended during
    // the walk is reached).
    bool DoneAtEnd() const {
        if (!records_) return !it_ || it_->IsDone();
        Settle();
        return index_ >= columns_ || owner_->TestAFlag(A_COMPONENT_LOCK);
    }
    void NextSlowly() {
        if (records_) {
            ++index_;
            Settle();
        } else {
            it_->Next();
            while (visibleOnly_ && !it_->IsDone() && it_->Hidden()) it_->Next();
        }
    }

    const ComponentRecords* records_;
    // The records' rows and owner, taken once, so a step reads them directly.
    const Tab<ReferenceTarget*>* objects_ = nullptr;
    const Tab<ReferenceTarget*>* controls_ = nullptr;
    const Animatable* owner_ = nullptr;
    const BitArray* hidden_ = nullptr;
    bool visibleOnly_;
    ComponentIterator* it_ = nullptr;
    mutable int index_ = 0;
    mutable int columns_ = 0;
};

}  // namespace tavlo
