// CompositeDeleteKeyUser: what the Delete key does to a composite whose
// parameters are open: it removes every selected component, hidden ones
// too, as one undo entry "Delete Component".
//
// Each composite owns one. BeginEditParams registers it with the editing
// interface, naming the composite as owner, and EndEditParams unregisters
// it and forgets the owner; so the key reaches exactly the composite being
// edited, and never a composite that is gone (the destructor unregisters
// too). It does nothing while it has no owner.
#pragma once

#include "host/app/EventUser.h"
#include "export/CompositeExport.h"

class IObjParam;
class SimpleComposite;

class COMPOSITE_API CompositeDeleteKeyUser final : public EventUser {
public:
    CompositeDeleteKeyUser() = default;
    // A copy of a composite gets a user of its own, unregistered.
    CompositeDeleteKeyUser(const CompositeDeleteKeyUser&) : EventUser() {}
    CompositeDeleteKeyUser& operator=(const CompositeDeleteKeyUser&) = delete;
    ~CompositeDeleteKeyUser();

    void Notify() override;

    // Registers with ip for owner (leaving any earlier registration).
    void Register(IObjParam* ip, SimpleComposite* owner);
    void Unregister();
    SimpleComposite* Owner() const { return owner; }

private:
    SimpleComposite* owner = nullptr;
    IObjParam* registeredWith = nullptr;
};
