// CompositeDeleteKeyUser: what the Delete key does to a composite whose
// parameters are open.
#pragma once

#include "export/CompositeExport.h"
#include "host/app/EventUser.h"

class IObjParam;
class SimpleComposite;

/// What the Delete key does to a composite whose parameters are open: it
/// removes every selected component, hidden ones too, as one undo entry
/// "Delete Component".
///
/// Each composite owns one. BeginEditParams registers it with the editing
/// interface, naming the composite as owner, and EndEditParams unregisters
/// it and forgets the owner; so the key reaches exactly the composite being
/// edited, and never a composite that is gone (the destructor unregisters
/// too). It does nothing while it has no owner.
/// @ingroup simplecomposite
class COMPOSITE_API CompositeDeleteKeyUser final : public EventUser {
public:
    /// A user without an owner, not registered.
    CompositeDeleteKeyUser() = default;
    /// A copy of a composite gets a user of its own, unregistered.
    CompositeDeleteKeyUser(const CompositeDeleteKeyUser&) : EventUser() {}
    CompositeDeleteKeyUser& operator=(const CompositeDeleteKeyUser&) = delete;
    /// Unregisters.
    ~CompositeDeleteKeyUser();

    /// The Delete key: removes the owner's selected components, as one undo
    /// entry, or none of them when it fails. Does nothing without an owner
    /// or while the composite's Adjust Geometry mode is on.
    void Notify() override;

    /// Registers with ip for owner (leaving any earlier registration).
    void Register(IObjParam* ip, SimpleComposite* owner);
    /// Leaves the registration, if any, and forgets the owner.
    void Unregister();
    /// The composite the key acts on; null while unregistered.
    SimpleComposite* Owner() const { return owner; }

private:
    SimpleComposite* owner = nullptr;
    IObjParam* registeredWith = nullptr;
};
