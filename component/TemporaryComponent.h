// TemporaryComponent: the IComponent of a component (when it is itself a
// container), held while a walk treats that component and released with
// DisposeTemporary() when the component is done, on every way out.
#pragma once

#include "component/IComponent.h"

namespace tavlo {

class TemporaryComponent {
public:
    explicit TemporaryComponent(IComponent* component) : component_(component) {}
    TemporaryComponent(const TemporaryComponent&) = delete;
    TemporaryComponent& operator=(const TemporaryComponent&) = delete;
    ~TemporaryComponent() { Release(); }

    IComponent* get() const { return component_; }
    // Releases the component now rather than at the end of the scope.
    void Release() {
        if (component_) component_->DisposeTemporary();
        component_ = nullptr;
    }

private:
    IComponent* component_;
};

}  // namespace tavlo
