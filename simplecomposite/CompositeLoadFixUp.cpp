#include "simplecomposite/CompositeLoadFixUp.h"

#include "host/foundation/ILoad.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "simplecomposite/NestingDepth.h"
#include "simplecomposite/SimpleComposite.h"

#include <memory>

namespace {
// The key under which a stream keeps the composites' fix-up.
const char kFixUpKey = 0;
}  // namespace

void CompositeLoadFixUp::Enlist(ILoad* iload, SimpleComposite* composite) {
    auto* fixUp = static_cast<CompositeLoadFixUp*>(iload->PostLoadCallbackFor(&kFixUpKey));
    if (!fixUp) {
        auto made = std::make_unique<CompositeLoadFixUp>();
        fixUp = made.get();
        iload->RegisterPostLoadCallback(&kFixUpKey, std::move(made));
    }
    if (composite->pendingFixUp == fixUp) return;
    if (composite->pendingFixUp) composite->pendingFixUp->Forget(composite);
    fixUp->at_[composite] = fixUp->composites_.size();
    fixUp->composites_.push_back(composite);
    composite->pendingFixUp = fixUp;
}

CompositeLoadFixUp::~CompositeLoadFixUp() {
    for (SimpleComposite* c : composites_)
        if (c) c->pendingFixUp = nullptr;
}

void CompositeLoadFixUp::Forget(SimpleComposite* composite) {
    auto found = at_.find(composite);
    if (found == at_.end()) return;
    composites_[found->second] = nullptr;
    composite->pendingFixUp = nullptr;
    at_.erase(found);
}

IOResult CompositeLoadFixUp::Proc(ILoad* iload) {
    // The walks take row 0 as objects and row 1 as controllers. Emptying a
    // slot can free what it held, a listed composite included (when the
    // loader does not keep its objects); that one forgets itself, so the
    // list is read afresh at every step.
    theHold.Suspend();
    for (std::size_t k = 0; k < composites_.size(); ++k) {
        for (int i = 0; composites_[k] && i < composites_[k]->NumRefCols(); ++i) {
            SimpleComposite* c = composites_[k];
            ReferenceTarget* object = c->GetReference(0, i);
            if (object && !dynamic_cast<Object*>(object)) c->DeleteReference(0, i);
            if (composites_[k] != c) break;
            ReferenceTarget* control = c->GetReference(1, i);
            if (control && !dynamic_cast<Control*>(control)) c->DeleteReference(1, i);
        }
    }
    // What the file said about the columns gives way to the columns the
    // references made: one name entry each and flags for each, so that what
    // loaded saves as it will load again.
    for (SimpleComposite* c : composites_) {
        if (!c) continue;
        if (c->componentNames.Count() != c->NumRefCols()) c->componentNames.SetSize(c->NumRefCols());
        c->EnlargeAndInitializeArrays(c->NumRefCols());
    }
    theHold.Resume();
    NestingDepth depth;
    for (SimpleComposite* c : composites_) {
        if (!c) continue;
        const int levels = depth.Through(c);
        if (levels > NestingDepth::kMax) {
            WStr message;
            message.printf(L"objects are nested %d levels deep in composites; at most %d levels are allowed", levels,
                           NestingDepth::kMax);
            return iload->Fail(message);
        }
    }
    return IO_OK;
}
