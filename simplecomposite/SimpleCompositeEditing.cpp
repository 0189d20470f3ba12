// SimpleComposite: the state shared while a composite's parameters are open.
#include "simplecomposite/SimpleComposite.h"

IObjParam* SimpleComposite::ip = nullptr;
SimpleComposite* SimpleComposite::editObj = nullptr;

void SimpleComposite::SetupUI2() {
    // The component list belongs to the "Components" rollup, which is there
    // only while a composite's parameters are open in the command panel. This
    // host has no command panel yet, so no rollup is ever open and there is
    // no list to refill.
}
