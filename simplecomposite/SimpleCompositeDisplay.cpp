// SimpleComposite in the viewport: the older drawing and both hit tests go
// to CompositeBase with the edited-object bit set or cleared; in the newer
// graphics each visible component's evaluated object makes its own render
// items, which the composite hands on moved by the component's transform.
#include "simplecomposite/SimpleComposite.h"

#include "component/ComponentCursor.h"
#include "compositebase/NestingWalk.h"
#include "host/graphics/DisplayFlags.h"
#include "host/graphics/IObjectDisplay.h"
#include "host/graphics/RenderItemHandleArray.h"
#include "host/graphics/RenderItemHandleDecorator.h"
#include "host/graphics/UpdateDisplayContext.h"
#include "host/scene/INode.h"
#include "host/viewport/ViewExp.h"
#include "simplecomposite/ComponentDisplayItem.h"
#include "simplecomposite/GeometryCache.h"

#include <algorithm>
#include <memory>

using tavlo::ComponentCursor;
using tavlo::NestingWalk;

using namespace TavloSDK::Graphics;

namespace {

// A rectangle of pixels.
struct PixelRect {
    float x0, y0, x1, y1;
    // Edges count as inside, so rectangles that only touch still meet. A rectangle still inverted
    // from its 1e30 start values meets nothing of ordinary pixel size.
    bool Meets(const PixelRect& o) const { return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1; }
};

// The pixels a hit region can reach, grown by margin; false for a region
// with no extent to speak of (the components then answer for themselves).
bool RegionBounds(const HitRegion& hr, float margin, PixelRect& r) {
    // Every case that has an extent ends here, which is why it returns true. A point at (100, 50)
    // with epsilon 4 and margin 10 gives x from 86 to 114 and y from 36 to 64.
    const auto around = [&](float x0, float y0, float x1, float y1) {
        r = PixelRect{x0 - margin, y0 - margin, x1 + margin, y1 + margin};
        return true;
    };
    const auto fx = [](int v) { return static_cast<float>(v); };
    switch (hr.type) {
        case POINT_RGN:
            return around(fx(hr.pt.x - hr.epsilon), fx(hr.pt.y - hr.epsilon), fx(hr.pt.x + hr.epsilon),
                          fx(hr.pt.y + hr.epsilon));
        case RECT_RGN:
            // The two corners may come in either order, and Meets needs x0 <= x1 and y0 <= y1.
            // Corners (90, 20) and (30, 60) become 30, 20 to 90, 60 before the margin is added.
            return around(fx(std::min(hr.corner0.x, hr.corner1.x)), fx(std::min(hr.corner0.y, hr.corner1.y)),
                          fx(std::max(hr.corner0.x, hr.corner1.x)), fx(std::max(hr.corner0.y, hr.corner1.y)));
        case CIRCLE_RGN:
            return around(fx(hr.pt.x - hr.radius), fx(hr.pt.y - hr.radius), fx(hr.pt.x + hr.radius),
                          fx(hr.pt.y + hr.radius));
        case FENCE_RGN: {
            if (hr.fence.empty()) return false;
            // Starts inside out, so the first fence point replaces all four sides and later points
            // only widen them.
            PixelRect f{1e30f, 1e30f, -1e30f, -1e30f};
            for (const IPoint2& q : hr.fence) {
                f.x0 = std::min(f.x0, fx(q.x));
                f.y0 = std::min(f.y0, fx(q.y));
                f.x1 = std::max(f.x1, fx(q.x));
                f.y1 = std::max(f.y1, fx(q.y));
            }
            return around(f.x0, f.y0, f.x1, f.y1);
        }
        default:
            return false;
    }
}

// Whether box (object space of gw's current transform) may show inside
// rect: its corners' pixels bound its picture when all lie in front of the
// camera; a box reaching behind the camera may show anywhere.
bool MayShowIn(const GraphicsWindow& gw, const Box3& box, const PixelRect& rect) {
    PixelRect seen{1e30f, 1e30f, -1e30f, -1e30f};
    for (int i = 0; i < 8; ++i) {
        Point3 pixel;
        if (!gw.transPoint(box[i], pixel)) return true;
        seen.x0 = std::min(seen.x0, pixel.x);
        seen.y0 = std::min(seen.y0, pixel.y);
        seen.x1 = std::max(seen.x1, pixel.x);
        seen.y1 = std::max(seen.y1, pixel.y);
    }
    return seen.Meets(rect);
}

}  // namespace

unsigned long SimpleComposite::GetObjectDisplayRequirement() const { return 1; }

// The cast to IObjectDisplay comes before the conversion to BaseInterface because callers, such as
// PrepareDisplay below, cast the result straight back to IObjectDisplay.
BaseInterface* SimpleComposite::GetInterfaceByID(Interface_ID id) {
    if (id == IOBJECT_DISPLAY_INTERFACE_ID) return static_cast<IObjectDisplay*>(this);
    return CompositeBase::GetInterfaceByID(id);
}

// Refreshes in place the items of the components listed as pending and leaves the others alone.
// False means the items cannot be kept, possibly after some were already rewritten, so the caller
// must rebuild them all, as PrepareDisplay does.
bool SimpleComposite::UpdateDisplayItems(const UpdateDisplayContext& context) {
    const TimeValue t = context.GetDisplayTime();
    tavlo::PendingChanges& pending = cache_->displayPending;
    if (!cache_->Updatable(pending, cache_->displayColumns, t)) return false;
    if (pending.targets.empty()) return true;
    std::vector<int> columns;
    if (!cache_->ColumnsOf(pending.targets, columns)) return false;
    // Starts from the interval kept for the items that are not refreshed. Each refreshed component
    // can only narrow it.
    Interval valid = pending.valid;
    for (const int column : columns) {
        if (IsSubObjHidden(column)) continue;
        // displayItemOf maps a column to its place in displayItems, with -1 for a column that got
        // no item. A column beyond the table counts as -1 too, and a visible component without an
        // item forces the rebuild.
        const int index = static_cast<std::size_t>(column) < cache_->displayItemOf.size()
                              ? cache_->displayItemOf[static_cast<std::size_t>(column)]
                              : -1;
        if (index < 0) return false;
        ComponentCursor walk(*this, Records(), true);
        walk.SeekForward(column);
        if (walk.Done() || walk.Index() != column) return false;
        const ObjectState state = EvalPipeObj(t, walk.GetObject());
        auto* display =
            state.obj ? static_cast<IObjectDisplay*>(state.obj->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID)) : nullptr;
        if (!display) return false;
        valid &= state.obj->ObjectValidity(t);
        display->PrepareDisplay(context);
        Matrix3 tm;
        walk.Place(t, tm, &valid);
        // The item is overwritten where it stands, so the indices in displayItemOf stay right.
        ComponentDisplayItem& item = *displayItems[static_cast<std::size_t>(index)];
        item.display = display;
        TavloWorldMatrixToMatrix44(item.offset, tm);
    }
    // The narrowed interval must still hold t. Otherwise the targets stay pending and the caller
    // rebuilds.
    if (!valid.InInterval(t)) return false;
    pending.valid = valid;
    pending.targets.clear();
    return true;
}

// Tries the partial refresh first and falls back to rebuilding each visible component's item. A
// refused nesting level returns before anything is touched, so the existing items survive.
bool SimpleComposite::PrepareDisplay(const UpdateDisplayContext& prepareDisplayContext) {
    const NestingWalk level(this);
    if (!level.Allowed()) return false;
    const TimeValue t = prepareDisplayContext.GetDisplayTime();
    // While the flag is on, DropDisplayItems does nothing, so a change notice raised by evaluating
    // a component cannot delete the items being filled. The destructor turns it off on every way
    // out, exceptions included.
    struct Preparing {
        bool& on;
        explicit Preparing(bool& flag) : on(flag) { on = true; }
        ~Preparing() { on = false; }
    };
    {
        const Preparing preparing(preparingDisplay);
        if (UpdateDisplayItems(prepareDisplayContext)) return true;
    }
    // Called directly rather than through DropDisplayItems, so the flag has no say here.
    ClearDisplayItems();
    const Preparing preparing(preparingDisplay);
    // Hidden components and those without a display interface keep the -1. With column 1 of
    // columns 0 to 2 hidden and the others displayable, the table ends as 0, -1, 1.
    cache_->displayItemOf.assign(static_cast<std::size_t>(NumRefCols()), -1);
    Interval valid = FOREVER;
    for (ComponentCursor walk(*this, Records(), true); !walk.Done(); walk.Next()) {
        if (walk.Hidden()) continue;
        const ObjectState state = EvalPipeObj(t, walk.GetObject());
        auto* display =
            state.obj ? static_cast<IObjectDisplay*>(state.obj->GetInterface(IOBJECT_DISPLAY_INTERFACE_ID)) : nullptr;
        if (!display) continue;
        valid &= state.obj->ObjectValidity(t);
        // What the component answers does not change what the composite shows.
        display->PrepareDisplay(prepareDisplayContext);
        Matrix3 tm;
        walk.Place(t, tm, &valid);
        auto item = std::make_unique<ComponentDisplayItem>();
        item->display = display;
        TavloWorldMatrixToMatrix44(item->offset, tm);
        // The unique_ptr lets go only after the append has succeeded, so a throwing append does
        // not leak the item. From then on ClearDisplayItems deletes it.
        displayItems.append(item.get());
        item.release();
        cache_->displayItemOf[static_cast<std::size_t>(walk.Index())] = static_cast<int>(displayItems.length() - 1);
    }
    cache_->displayColumns = NumRefCols();
    cache_->displayPending.Start(valid, hiddenBits.Stamp());
    return true;
}

// Works from the items the last PrepareDisplay left. With none it adds nothing and still returns
// true.
bool SimpleComposite::UpdatePerNodeItems(const UpdateDisplayContext& updateDisplayContext,
                                         UpdateNodeContext& nodeContext,
                                         IRenderItemContainer& targetRenderItemContainer) {
    for (std::size_t i = 0; i < displayItems.length(); ++i) {
        const ComponentDisplayItem* item = displayItems[i];
        if (!item->display) continue;
        // The component fills a local array first, so that each of its handles can be wrapped with
        // the component's offset before reaching the target container.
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

// False means no culling was possible and candidates is left untouched. True with an empty list
// means that nothing can be hit.
bool SimpleComposite::HitCandidates(TimeValue t, INode* inode, int type, int crossing, IPoint2* p, ViewExp* vpt,
                                    std::vector<int>& candidates) {
    // A locked composite shows no component, and its tree must not be kept.
    if (!inode || !vpt || !p || IsComponentLocked()) return false;
    // The region itself; the margin adds the pick box.
    HitRegion hr;
    MakeHitRegion(hr, type, crossing, 0, p);
    PixelRect rect{};
    if (!RegionBounds(hr, static_cast<float>(kPickCullMargin), rect)) return false;
    cache_->UpdatePickTree(t, inode, vpt);
    GraphicsWindow* gw = vpt->getGW();
    const Matrix3 saved = gw->getTransform();
    // MayShowIn projects through the window's current transform, so the node's must be set during
    // the query. The window's own is put back afterwards.
    gw->setTransform(inode->GetObjectTM(t));
    cache_->pickTree.Query([&](const Box3& box) { return MayShowIn(*gw, box, rect); }, candidates);
    gw->setTransform(saved);
    return true;
}

int SimpleComposite::HitTest(TimeValue t, INode* inode, int type, int crossing, int flags, IPoint2* p, ViewExp* vpt,
                             ModContext* mc) {
    // The bit is only added here. One already set by the caller passes through, whereas Display
    // clears it for a composite that is not being edited.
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

void SimpleComposite::DropDisplayItems() {
    if (!preparingDisplay) ClearDisplayItems();
}

// Leaves displayItemOf as it was; PrepareDisplay reassigns it right after calling this.
void SimpleComposite::ClearDisplayItems() {
    cache_->displayPending.Forget();
    for (std::size_t i = 0; i < displayItems.length(); ++i) delete displayItems[i];
    // The array does not delete its pointers itself, so the length is reset to keep the deleted
    // ones from being reached.
    displayItems.setLengthUsed(0);
}
