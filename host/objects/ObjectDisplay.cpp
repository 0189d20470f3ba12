// Object's viewport defaults: nothing drawn, nothing hit, no box of its own.
#include "host/objects/Object.h"

#include "host/foundation/Box3.h"
#include "host/viewport/HitRecord.h"
#include "host/viewport/NodeView.h"

unsigned long Object::GetObjectDisplayRequirement() const { return 0; }

bool Object::PrepareDisplay(const TavloSDK::Graphics::UpdateDisplayContext&) { return false; }

bool Object::UpdatePerNodeItems(const TavloSDK::Graphics::UpdateDisplayContext&, TavloSDK::Graphics::UpdateNodeContext&,
                                TavloSDK::Graphics::IRenderItemContainer&) {
    return false;
}

int Object::HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*, ModContext*) { return 0; }
int Object::HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*) { return 0; }
int Object::Display(TimeValue, INode*, ViewExp*, int, ModContext*) { return 0; }
int Object::Display(TimeValue, INode*, ViewExp*, int) { return 0; }

// Asks for the local box through the virtual call, so a subclass that overrides only
// GetLocalBoundBox gets a matching world box too.
void Object::GetWorldBoundBox(TimeValue t, INode* inode, ViewExp* vpt, Box3& box) {
    Box3 local;
    GetLocalBoundBox(t, inode, vpt, local);
    // Without a node there is no placement to apply, and the local box is passed on unchanged.
    box = inode ? local * NodeObjectTM(inode, t) : local;
}

void Object::GetLocalBoundBox(TimeValue, INode*, ViewExp*, Box3& box) { box.Init(); }

int Object::SubObjectIndex(HitRecord*) { return 0; }

// The selection flag is ignored here, so the box covers the whole object even with useSel. Node
// and viewport go down as null, which an override of GetLocalBoundBox has to accept.
void Object::GetDeformBBox(TimeValue t, Box3& box, Matrix3* tm, BOOL) {
    GetLocalBoundBox(t, nullptr, nullptr, box);
    if (tm) box = box * *tm;
}

BaseInterface* Object::GetInterfaceByID(Interface_ID) { return nullptr; }
