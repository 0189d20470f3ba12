// CompositeLoadFixUp: the end-of-load work for the composites of one load,
// owned by that load's stream (a PostLoadCallback) rather than kept in
// process-wide state. The first composite loaded from a stream registers it;
// each composite loaded from the stream is listed. Once the loader has put
// the references back it makes a hole of every slot holding a target of the
// wrong kind (a damaged file can put a controller or a node where an object
// belongs), gives each column its name entry and flags (whatever the file
// said about the number of columns), then refuses the load when the
// composites are nested deeper than NestingDepth::kMax. A listed composite that goes before then takes itself
// off the list, and the fix-up going unrun takes itself off the composites,
// so neither side is ever left pointing at the other after it is freed.
// Only the rows of a composite that came to hold a target of the wrong kind
// while listed (or held anything when it was listed) are walked: the
// composite reports every target it stores meanwhile (Stored), while that
// target is at hand, so a sound file costs no second look at each one.
#pragma once

#include "host/foundation/PointerMap.h"
#include "host/foundation/PostLoadCallback.h"
#include "host/objects/Object.h"
#include "host/scene/Control.h"

#include <cstddef>
#include <typeinfo>
#include <vector>

class SimpleComposite;

namespace tavlo {

// Whether targets are of the kind T, for the walk over many targets of few
// classes (the components, their controllers). The answer is kept for the
// last class found to be of the kind and the last one found not to be, so a
// dynamic_cast runs about once per class met rather than once per target.
// The same type_info object means the same class, so a kept answer is
// always the cast's own.
template <class T>
class KindCache {
public:
    // target must not be null.
    template <class From>
    bool Is(From* target) {
        const std::type_info* type = &typeid(*target);
        if (type == yes_) return true;
        if (type == no_) return false;
        const bool is = dynamic_cast<T*>(target) != nullptr;
        (is ? yes_ : no_) = type;
        return is;
    }

private:
    const std::type_info* yes_ = nullptr;
    const std::type_info* no_ = nullptr;
};

class CompositeLoadFixUp : public PostLoadCallback {
public:
    // Lists composite with the fix-up of iload, registering one first when
    // the stream has none. rowsEmptied: the load has just emptied both rows
    // (it read their count), so there is nothing in them to look at.
    static void Enlist(ILoad* iload, SimpleComposite* composite, bool rowsEmptied);
    ~CompositeLoadFixUp() override;

    IOResult Proc(ILoad* iload) override;
    // Takes composite off the list.
    void Forget(SimpleComposite* composite);
    // composite, listed, stores target (not null) into row: a target of the
    // wrong kind has its rows walked at the end.
    void Stored(SimpleComposite* composite, int row, ReferenceTarget* target) {
        if (row == 1 ? controls_.Is(target) : objects_.Is(target)) return;
        if (const std::size_t* at = at_.Find(composite)) walk_[*at] = 1;
    }

private:
    std::vector<SimpleComposite*> composites_;  // null where one was forgotten
    std::vector<unsigned char> walk_;           // per listed composite: its rows need the walk
    PointerMap<SimpleComposite, std::size_t> at_;
    KindCache<Object> objects_;
    KindCache<Control> controls_;
};

}  // namespace tavlo
