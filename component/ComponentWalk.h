// ComponentWalk: one walk over a container's components in the pattern every
// walk follows: a fresh iterator from MakeIterator(), First(), Next() until
// IsDone(), and the iterator's DeleteThis() on every way out (here, the
// walk's destructor). A container that cannot make an iterator gives an
// empty walk, or, for a walk that must start (an edit, which would otherwise
// do part of its work and report nothing), throws std::bad_alloc.
#pragma once

#include "component/ComponentIterator.h"
#include "component/IComponent.h"

#include <new>

namespace tavlo {

class ComponentWalk {
public:
    enum MustStart { kMustStart };

    explicit ComponentWalk(IComponent& container) : it_(container.MakeIterator()) {
        if (it_) it_->First();
    }
    ComponentWalk(IComponent& container, MustStart) : it_(container.MakeIterator()) {
        if (!it_) throw std::bad_alloc();
        it_->First();
    }
    ComponentWalk(const ComponentWalk&) = delete;
    ComponentWalk& operator=(const ComponentWalk&) = delete;
    ~ComponentWalk() {
        if (it_) it_->DeleteThis();
    }

    // False for the empty walk of a container that could not make an iterator.
    bool Started() const { return it_ != nullptr; }
    bool Done() const { return !it_ || it_->IsDone(); }
    void Next() { it_->Next(); }
    ComponentIterator& operator*() const { return *it_; }
    ComponentIterator* operator->() const { return it_; }

private:
    ComponentIterator* it_;
};

}  // namespace tavlo
