/*
 * Copies reference targets while keeping what they share. CloneRef asks the map first and
 * otherwise hands the directory to the target's own Clone. Pointers whose target has no clone yet
 * wait in a list until Backpatch.
 */
#include "host/refs/RemapDir.h"

#include "host/foundation/PointerMap.h"
#include "host/refs/Reference.h"

#include <utility>
#include <vector>

using tavlo::PointerMap;

RemapDir::~RemapDir() = default;

ReferenceTarget* RemapDir::CloneRef(ReferenceTarget* target) {
    if (!target) return nullptr;
    if (ReferenceTarget* done = FindMapping(target)) return done;
    ReferenceTarget* clone = target->Clone(*this);
    // Clone was given this directory and may have entered the pair itself, so the map is asked
    // again.
    if (clone && !FindMapping(target)) AddEntry(target, clone);
    return clone;
}

namespace {

class DefaultRemapDir final : public RemapDir {
public:
    ReferenceTarget* FindMapping(ReferenceTarget* from) override {
        ReferenceTarget** to = map_.Find(from);
        return to ? *to : nullptr;
    }
    void AddEntry(ReferenceTarget* from, ReferenceTarget* to) override {
        bool inserted = false;
        if (from) map_.Insert(from, to, inserted) = to;
    }
    void PatchPointer(ReferenceTarget** patchThis, ReferenceTarget* oldTarget) override {
        if (!patchThis) return;
        if (ReferenceTarget* clone = FindMapping(oldTarget))
            *patchThis = clone;
        else
            patches_.emplace_back(patchThis, oldTarget);
    }
    void Backpatch() override {
        // A target that still has no clone leaves its pointer as it was.
        for (auto& p : patches_)
            if (ReferenceTarget* clone = FindMapping(p.second)) *p.first = clone;
        patches_.clear();
    }
    void Clear() override {
        map_.Clear();
        patches_.clear();
    }
    void DeleteThis() override { delete this; }

private:
    PointerMap<ReferenceTarget, ReferenceTarget*> map_;
    // Where to write, and the original whose clone goes there; the address must stay valid until
    // Backpatch or Clear.
    std::vector<std::pair<ReferenceTarget**, ReferenceTarget*>> patches_;
};

}  // namespace

RemapDir* NewRemapDir(bool) { return new DefaultRemapDir(); }

ReferenceTarget* CloneRefHierarchy(ReferenceTarget* target) {
    RemapDir* remap = NewRemapDir();
    ReferenceTarget* clone = remap->CloneRef(target);
    // The waiting patches live in the directory, so this comes before DeleteThis.
    remap->Backpatch();
    remap->DeleteThis();
    return clone;
}
