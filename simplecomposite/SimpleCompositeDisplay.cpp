// SimpleComposite in the viewport: the older drawing and both hit tests go
// to CompositeBase with the edited-object bit set or cleared; in the newer
// graphics each visible component's evaluated object makes its own render
// items, which the composite hands on moved by the component's transform.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentCursor.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/graphics/RenderItemHandleArray.h"
#include "host/graphics/RenderItemHandleDecorator.h"
#include "host/graphics/UpdateDisplayContext.h"
#include "simplecomposite/ComponentDisplayItem.h"

#include <memory>

using namespace TavloSDK::Graphics;

unsigned long SimpleComposite::GetObjectDisplayRequirement() const { return 1; }

BaseInterface* SimpleComposite::GetInterfaceByID(Interface_ID id) {
    if (id == IOBJECT_DISPLAY_INTERFACE_ID) return static_cast<IObjectDisplay*>(this);
    return CompositeBase::GetInterfaceByID(id);
}

bool SimpleComposite::PrepareDisplay(const UpdateDisplayContext& prepareDisplayContext) {
    const TimeValue t = prepareDisplayContext.GetDisplayTime();
    ClearDisplayItems();
    for (ComponentCursor walk(*this, Records()); !walk.Done(); walk.Next()) {
        if (walk.Hidden()) continue;
        const ObjectState state = EvalPipeObj(t, walk.GetObject());
        auto* display = state.obj ? static_cast<IObjectDisplay*>(state.obj->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID))
                                  : nullptr;
        if (!display) continue;
        // What the component answers does not change what the composite shows.
        display->PrepareDisplay(prepareDisplayContext);
        Matrix3 tm;
        walk.Place(t, tm, nullptr);
        auto item = std::make_unique<ComponentDisplayItem>();
        item->display = display;
        TavloWorldMatrixToMatrix44(item->offset, tm);
        displayItems.append(item.get());
        item.release();
    }
    return true;
}

bool SimpleComposite::UpdatePerNodeItems(const UpdateDisplayContext& updateDisplayContext,
                                         UpdateNodeContext& nodeContext, IRenderItemContainer& targetRenderItemContainer) {
    for (std::size_t i = 0; i < displayItems.length(); ++i) {
        const ComponentDisplayItem* item = displayItems[i];
        if (!item->display) continue;
        RenderItemHandleArray items;
        item->display->UpdatePerNodeItems(updateDisplayContext, nodeContext, items);
        for (std::size_t j = 0; j < items.GetNumberOfRenderItems(); ++j) {
            RenderItemHandleDecorator decorator;
            decorator.Initialize(items.GetRenderItem(j));
            decorator.SetOffsetMatrix(item->offset);
            targetRenderItemContainer.AddRenderItem(decorator);
        }
    }
    return true;
}

int SimpleComposite::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                             ModContext* mc) {
    if (editObj == this) flags |= DISP_EDITED_OBJECT;
    return CompositeBase::HitTest(t, inode, type, crossing, flags, p, vpt, mc);
}

int SimpleComposite::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt) {
    if (editObj == this) flags |= DISP_EDITED_OBJECT;
    return CompositeBase::HitTest(t, inode, type, crossing, flags, p, vpt);
}

int SimpleComposite::Display(TimeValue t, INode* inode, ViewExp* vpt, int flags) {
    flags = editObj == this ? flags | DISP_EDITED_OBJECT : flags & ~DISP_EDITED_OBJECT;
    return CompositeBase::Display(t, inode, vpt, flags);
}

void SimpleComposite::ClearDisplayItems() {
    for (std::size_t i = 0; i < displayItems.length(); ++i) delete displayItems[i];
    displayItems.setLengthUsed(0);
}
