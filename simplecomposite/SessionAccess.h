// SimpleComposite::SessionAccess: the composite's state that its editor in
// ui/ works on beyond the public members (the composite being edited, the
// create flag, the level, the selection flags, the Delete key's user and the
// Component-level change messages). A nested class of the composite, so that
// the editor needs no friendship; internal, not installed.
#pragma once

#include "simplecomposite/SimpleComposite.h"

class SimpleComposite::SessionAccess {
public:
    static SimpleComposite*& EditObj() { return editObj; }
    static bool& InCreateMode(SimpleComposite& composite) { return composite.inCreateMode; }
    static int& SubObjLevel(SimpleComposite& composite) { return composite.subObjLevel; }
    static BitArray& SelBits(SimpleComposite& composite) { return composite.selBits; }
    static CompositeDeleteKeyUser& DeleteKeyUser(SimpleComposite& composite) { return composite.deleteKeyUser; }
    static void SendChange(SimpleComposite& composite, PartID part) { composite.SendChange(part); }
    static void SendStructureChanged(SimpleComposite& composite) { composite.SendStructureChanged(); }
};
