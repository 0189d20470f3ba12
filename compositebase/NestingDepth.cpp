/*
 * Measures nesting around a reference target as the heaviest chain of weights among its
 * dependents, the height beneath it, or both joined. Above remembers its answers in above_, so an
 * instance suits queries made while the references stay unchanged. DeepensPast starts a fresh one
 * to judge whether maker referring to target would exceed kMax.
 */
#include "compositebase/NestingDepth.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tavlo {

// Defined here as well, so that the DLL exports it: a plug-in that binds
// it by reference (std::min, a test's EXPECT_EQ) imports it on Windows.
constexpr int NestingDepth::kMax;

int NestingDepth::Below(ReferenceTarget* target) { return target ? target->NestingHeight() : 0; }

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
            // Pushing may move the frames, so top must not be used after this.
            stack.push_back({up, std::move(makers), 0, 0});
            continue;
        }
        // Reached once the makers are settled: a best of 2 and a weight of 1 store 3.
        last = top.best + Weight(top.target);
        above_.Insert(top.target, last, added);
        stack.pop_back();
        if (!stack.empty()) stack.back().best = std::max(stack.back().best, last);
    }
    return last;  // the target's own, settled last
}

int NestingDepth::Through(ReferenceTarget* target) {
    // Both parts include the target's own weight, so one is taken off: 3 above, 2 below and weight
    // 1 give 4.
    return target ? Above(target) + Below(target) - Weight(target) : 0;
}

bool NestingDepth::DeepensPast(ReferenceTarget* maker, ReferenceTarget* target) {
    const int level = Weight(maker);
    const int height = level + target->NestingHeight();
    if (height <= maker->NestingHeight()) return false;
    NestingDepth depth;
    return depth.Above(maker) - level + height > kMax;
}

}  // namespace tavlo
