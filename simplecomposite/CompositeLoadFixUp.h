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
#pragma once

#include "host/foundation/PointerMap.h"
#include "host/foundation/PostLoadCallback.h"

#include <cstddef>
#include <vector>

class SimpleComposite;

class CompositeLoadFixUp : public PostLoadCallback {
public:
    // Lists composite with the fix-up of iload, registering one first when
    // the stream has none.
    static void Enlist(ILoad* iload, SimpleComposite* composite);
    ~CompositeLoadFixUp() override;

    IOResult Proc(ILoad* iload) override;
    // Takes composite off the list.
    void Forget(SimpleComposite* composite);

private:
    std::vector<SimpleComposite*> composites_;  // null where one was forgotten
    PointerMap<SimpleComposite, std::size_t> at_;
};
