// SimpleComposite: the state shared while a composite's parameters are open.
// The user interface itself is in ui/.
#include "simplecomposite/SimpleComposite.h"

IObjParam* SimpleComposite::ip = nullptr;
SimpleComposite* SimpleComposite::editObj = nullptr;
