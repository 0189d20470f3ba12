/*
 * Supplies modifier defaults: reference changes are accepted without action, the effect holds
 * forever and there is no older-kind parameter block.
 */
#include "host/objects/Modifier.h"

SClass_ID Modifier::SuperClassID() { return OSM_CLASS_ID; }

RefResult Modifier::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
    return REF_SUCCEED;
}

Interval Modifier::LocalValidity(TimeValue) { return FOREVER; }

IParamBlock* Modifier::GetParamBlock() { return nullptr; }
