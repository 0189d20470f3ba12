#include "simplecomposite/CompositeLoadFixUp.h"

#include "compositebase/NestingDepth.h"
#include "host/foundation/ILoad.h"
#include "host/refs/Hold.h"
#include "host/refs/HoldSuspension.h"
#include "host/scene/Control.h"
#include "resources/GetString.h"
#include "resources/resource.h"
#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/SimpleComposite.h"

#include <memory>

using tavlo::NestingDepth;

namespace {
// The key under which a stream keeps the composites' fix-up.
const char kFixUpKey = 0;
}  // namespace

namespace tavlo {

void CompositeLoadFixUp::Enlist(ILoad* iload, SimpleComposite* composite, bool rowsEmptied) {
    auto* fixUp = static_cast<CompositeLoadFixUp*>(iload->PostLoadCallbackFor(&kFixUpKey));
    if (!fixUp) {
        auto made = std::make_unique<CompositeLoadFixUp>();
        fixUp = made.get();
        iload->RegisterPostLoadCallback(&kFixUpKey, std::move(made));
    }
    tavlo::ComponentTable& table = composite->Table();
    if (table.PendingFixUp() == fixUp) return;
    if (table.PendingFixUp()) table.PendingFixUp()->Forget(composite);
    // What the rows hold already was not seen being stored: it is looked at
    // at the end. A load that read the count has just emptied them.
    unsigned char walk = 0;
    for (int r = 0; !rowsEmptied && r < composite->NumRefRows() && !walk; ++r) {
        const Tab<ReferenceTarget*>& row = composite->RefRow(r);
        for (int i = 0; i < row.Count() && !walk; ++i) walk = row[i] != nullptr;
    }
    fixUp->walk_.reserve(fixUp->composites_.size() + 1);
    fixUp->composites_.push_back(composite);
    fixUp->walk_.push_back(walk);
    bool added = false;
    try {
        fixUp->at_.Insert(composite, fixUp->composites_.size() - 1, added);
    } catch (...) {
        fixUp->composites_.pop_back();
        fixUp->walk_.pop_back();
        throw;
    }
    table.SetPendingFixUp(fixUp);
}

CompositeLoadFixUp::~CompositeLoadFixUp() {
    for (SimpleComposite* c : composites_)
        if (c) c->Table().SetPendingFixUp(nullptr);
}

void CompositeLoadFixUp::Forget(SimpleComposite* composite) {
    const std::size_t* found = at_.Find(composite);
    if (!found) return;
    composites_[*found] = nullptr;
    composite->Table().SetPendingFixUp(nullptr);
    at_.Erase(composite);
}

IOResult CompositeLoadFixUp::Proc(ILoad* iload) {
    // The walks take row 0 as objects and row 1 as controllers. Emptying a
    // slot can free what it held, a listed composite included (when the
    // loader does not keep its objects); that one forgets itself, so the
    // list is read afresh at every step.
    // The components are of few classes: each class is cast once.
    {
        // Resumed however the fix-up ends (growing the flags may fail).
        const HoldSuspension suspended;
        for (std::size_t k = 0; k < composites_.size(); ++k) {
            if (!walk_[k]) continue;
            for (int i = 0; composites_[k] && i < composites_[k]->NumRefCols(); ++i) {
                SimpleComposite* c = composites_[k];
                ReferenceTarget* object = c->GetReference(0, i);
                if (object && !objects_.Is(object)) c->DeleteReference(0, i);
                if (composites_[k] != c) break;
                ReferenceTarget* control = c->GetReference(1, i);
                if (control && !controls_.Is(control)) c->DeleteReference(1, i);
            }
        }
        // What the file said about the columns gives way to the columns the
        // references made: one name entry each and flags for each, so that what
        // loaded saves as it will load again.
        for (SimpleComposite* c : composites_) {
            if (!c) continue;
            c->Table().MatchNames();
            c->EnlargeAndInitializeArrays(c->NumRefCols());
        }
    }
    NestingDepth depth;
    for (SimpleComposite* c : composites_) {
        if (!c) continue;
        const int levels = depth.Through(c);
        if (levels > NestingDepth::kMax) {
            WStr message;
            if (const wchar_t* format = GetString(IDS_NESTED_TOO_DEEP))
                message.printf(format, levels, NestingDepth::kMax);
            return iload->Fail(message);
        }
    }
    return IO_OK;
}

}  // namespace tavlo
