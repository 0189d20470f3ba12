#include "simplecomposite/NestingDepth.h"

#include "host/foundation/PrefetchLine.h"

#include <algorithm>
#include <utility>
#include <vector>

int NestingDepth::Below(ReferenceTarget* target) {
    if (!target) return 0;
    if (const int* known = below_.Find(target)) return *known;
    // Depth-first, each target's height settled once all it refers to are;
    // the reference graph has no loops (the host refuses them).
    struct Frame {
        ReferenceTarget* target;
        int next;
        int count;  // its slots: nothing changes them while it is measured
        int best;
    };
    std::vector<Frame> stack{{target, 0, target->NumRefs(), 0}};
    int last = 0;
    bool added = false;
    ReferenceTarget* sharedLeaf = nullptr;  // the last object met that refers to nothing
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.count) {
            // The targets lie all over the heap and each is asked something:
            // the one this far ahead is fetched meanwhile.
#if defined(__GNUC__) || defined(__clang__)
            constexpr int kAhead = 64;
            if (top.count - top.next > kAhead) {
                if (ReferenceTarget* ahead = top.target->GetReference(top.next + kAhead)) PrefetchLine(ahead);
            }
#endif
            ReferenceTarget* ref = top.target->GetReference(top.next++);
            if (!ref) continue;
            // One object shared by many components is met again and again.
            if (ref == sharedLeaf) {
                top.best = std::max(top.best, 1);
                continue;
            }
            if (const int* known = below_.Find(ref)) {
                top.best = std::max(top.best, *known);
                continue;
            }
            // A controller, a leaf object: nothing below it to walk.
            const int refs = ref->NumRefs();
            if (refs == 0) {
                const int weight = Weight(ref);
                if (weight > 0) sharedLeaf = ref;
                top.best = std::max(top.best, weight);
                continue;
            }
            stack.push_back({ref, 0, refs, 0});
            continue;
        }
        last = top.best + Weight(top.target);
        below_.Insert(top.target, last, added);
        stack.pop_back();
        if (!stack.empty()) stack.back().best = std::max(stack.back().best, last);
    }
    return last;  // the target's own, settled last
}

int NestingDepth::Above(ReferenceTarget* target) {
    if (!target) return 0;
    if (const int* known = above_.Find(target)) return *known;
    struct Frame {
        ReferenceTarget* target;
        std::vector<ReferenceMaker*> makers;
        std::size_t next;
        int best;
    };
    std::vector<Frame> stack;
    stack.push_back({target, target->Dependents(), 0, 0});
    int last = 0;
    bool added = false;
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.makers.size()) {
            ReferenceMaker* maker = top.makers[top.next++];
            if (!maker->IsRefTarget()) continue;
            auto* up = static_cast<ReferenceTarget*>(maker);
            if (const int* known = above_.Find(up)) {
                top.best = std::max(top.best, *known);
                continue;
            }
            std::vector<ReferenceMaker*> makers = up->Dependents();
            stack.push_back({up, std::move(makers), 0, 0});
            continue;
        }
        last = top.best + Weight(top.target);
        above_.Insert(top.target, last, added);
        stack.pop_back();
        if (!stack.empty()) stack.back().best = std::max(stack.back().best, last);
    }
    return last;  // the target's own, settled last
}

int NestingDepth::Through(ReferenceTarget* target) {
    return target ? Above(target) + Below(target) - Weight(target) : 0;
}
