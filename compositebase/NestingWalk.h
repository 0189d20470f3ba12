// NestingWalk: the library's walks follow nesting by recursion (a composite
// asks its components, a leaf its object). Links keep chains within
// kMaxNestingLevels where they are made, but a host whose references do not
// keep that bound could link deeper; each step of a walk into another
// composite or leaf is counted on the thread, and one past the bound answers
// as an empty level instead of running off the stack.
#pragma once

namespace tavlo {

class NestingWalk {
public:
    // A step into object; a step back into the object the walk is in (a
    // composite's display asking its own box) is no level.
    explicit NestingWalk(const void* object);
    ~NestingWalk();
    NestingWalk(const NestingWalk&) = delete;
    NestingWalk& operator=(const NestingWalk&) = delete;

    // False past the bound: the step must not walk any deeper.
    bool Allowed() const { return allowed_; }

private:
    const void* previous_;
    int depth_;
    bool allowed_;
};

}  // namespace tavlo
