// The answer of an object's evaluation: the object that the pipeline yields
// at a time. The state does not own the object; the object evaluated (or its
// pipeline) does, and keeps it at least until it is evaluated again or
// changes.
#pragma once

class Object;

class ObjectState {
public:
    ObjectState() = default;
    explicit ObjectState(Object* object) : obj(object) {}

    Object* obj = nullptr;
};
