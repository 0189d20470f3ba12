/*
 * Finds how deeply objects nest around a target: the largest number of Object targets on one path
 * down its references, up its dependents, or through it both ways. Each walk keeps its own stack
 * of frames instead of recursing, so a long chain cannot exhaust the call stack. Settled targets
 * are answered from a map per direction, so results hold only while the references stay as they
 * were.
 */
#include "simplecomposite/NestingDepth.h"

#include "host/objects/Object.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
int Weight(ReferenceTarget* t) { return dynamic_cast<Object*>(t) ? 1 : 0; }
}  // namespace

int NestingDepth::Below(ReferenceTarget* target) {
    if (!target) return 0;
    if (auto known = below_.find(target); known != below_.end()) return known->second;
    // Depth-first, each target's height settled once all it refers to are;
    // the reference graph has no loops (the host refuses them).
    struct Frame {
        ReferenceTarget* target;
        int next;
        int best;
    };
    std::vector<Frame> stack{{target, 0, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.target->NumRefs()) {
            // next advances before the push below, which may reallocate the stack and leave top
            // dangling; top is not used after it.
            ReferenceTarget* ref = top.target->GetReference(top.next++);
            if (!ref) continue;
            if (auto known = below_.find(ref); known != below_.end()) {
                top.best = std::max(top.best, known->second);
                continue;
            }
            stack.push_back({ref, 0, 0});
            continue;
        }
        const int height = top.best + Weight(top.target);
        below_[top.target] = height;
        stack.pop_back();
        // The parent could not count this child when pushing it, so it takes the height now.
        if (!stack.empty()) stack.back().best = std::max(stack.back().best, height);
    }
    return below_[target];
}

int NestingDepth::Above(ReferenceTarget* target) {
    if (!target) return 0;
    if (auto known = above_.find(target); known != above_.end()) return known->second;
    struct Frame {
        ReferenceTarget* target;
        std::vector<ReferenceMaker*> makers;
        std::size_t next;
        int best;
    };
    std::vector<Frame> stack;
    stack.push_back({target, target->Dependents(), 0, 0});
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.makers.size()) {
            ReferenceMaker* maker = top.makers[top.next++];
            // A maker that is no target ends its path and adds nothing.
            if (!maker->IsRefTarget()) continue;
            auto* up = static_cast<ReferenceTarget*>(maker);
            if (auto known = above_.find(up); known != above_.end()) {
                top.best = std::max(top.best, known->second);
                continue;
            }
            std::vector<ReferenceMaker*> makers = up->Dependents();
            stack.push_back({up, std::move(makers), 0, 0});
            continue;
        }
        const int depth = top.best + Weight(top.target);
        above_[top.target] = depth;
        stack.pop_back();
        if (!stack.empty()) stack.back().best = std::max(stack.back().best, depth);
    }
    return above_[target];
}

int NestingDepth::Through(ReferenceTarget* target) {
    // Both counts include target, so its weight comes off once: an Object with one Object above
    // and two below gives 2 + 3 - 1 = 4.
    return target ? Above(target) + Below(target) - Weight(target) : 0;
}
