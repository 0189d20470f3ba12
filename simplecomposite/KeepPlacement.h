// KeepPlacement: names, for the one call of SimpleComposite's object form of
// Add that it surrounds, a controller that already places the new component
// in the composite's space as it should stay at every time (a clone's copy
// of its source's). That Add then takes the controller as it is instead of
// re-parenting it, which would set it again from one time's value.
#pragma once

class Control;
class SimpleComposite;

class KeepPlacement {
public:
    KeepPlacement(const SimpleComposite* composite, const Control* ctrl);
    ~KeepPlacement();
    KeepPlacement(const KeepPlacement&) = delete;
    KeepPlacement& operator=(const KeepPlacement&) = delete;

    // True when ctrl (not null), given to composite's Add, is the one named;
    // the name is used up either way.
    static bool Take(const SimpleComposite* composite, const Control* ctrl);
};
