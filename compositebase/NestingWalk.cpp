/*
 * Keeps a per-thread count of the levels a recursion is in; each guard saves the object and count
 * it found and restores them, so guards must end in reverse order.
 */
#include "compositebase/NestingWalk.h"

#include "host/refs/Reference.h"

namespace {
struct WalkState {
    const void* object = nullptr;  // the innermost level the thread's walk is in
    int depth = 0;
};
thread_local WalkState walkState;
}  // namespace

namespace tavlo {

NestingWalk::NestingWalk(const void* object) : previous_(walkState.object), depth_(walkState.depth) {
    if (object != walkState.object) {
        ++walkState.depth;
        walkState.object = object;
    }
    allowed_ = walkState.depth <= kMaxNestingLevels;
}

NestingWalk::~NestingWalk() {
    walkState.object = previous_;
    walkState.depth = depth_;
}

}  // namespace tavlo
