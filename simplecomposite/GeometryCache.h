// GeometryCache: what a SimpleComposite keeps of what it built from its
// components besides its named caches (the combined mesh and shape, the
// box, the classification, the validities, which stay members of the
// composite and which it holds by reference): how the combined mesh was laid
// out, the changes each cache has not taken in yet, the box tree of the local
// box and the pick tree, the display items' bookkeeping and the selected
// columns. It is the one place that knows what a change invalidates: the
// composite's Invalidate and its change messages come here.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/Interval.h"
#include "host/foundation/Types.h"
#include "simplecomposite/ComponentBoxTree.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class BezierShape;
class BitArray;
class INode;
class Mesh;
class ReferenceTarget;
class SimpleComposite;
class ViewExp;

namespace tavlo {

// The changes a cache built from the components has not taken in yet: the
// targets (objects, controllers) whose change messages came since it was
// last whole, when each changed only a placement or the positions of
// vertices. A cache that is not known (never built, or forgotten by any
// other invalidation) is rebuilt at its next request; one that is known
// takes in only the components of those targets.
struct PendingChanges {
    static constexpr std::size_t kMaxChanged = 64;

    bool known = false;
    // Every component's validity since the build, narrowed by each update
    // (it never widens).
    Interval valid;
    // The hidden flags' stamp at the build: flags written directly (as
    // derived classes may) since then mean a rebuild.
    std::uint64_t hidden = 0;
    std::vector<ReferenceTarget*> targets;  // at most kMaxChanged
    void Forget() {
        known = false;
        targets.clear();
    }
    // Known from now on, with nothing pending; may throw, unknown then.
    void Start(const Interval& validity, std::uint64_t hiddenStamp);
    // Adds target; false when there are too many to take in.
    bool Note(ReferenceTarget* target);
};

// How the combined mesh was laid out: each part's vertex range, so that a
// changed component's vertices are placed again where they were.
struct MeshPart {
    int column;
    int firstVert;
    int numVerts;
    int numFaces;
    int numTVerts;
    bool mapped;
};
struct MeshLayout {
    PendingChanges pending;
    int columns = 0;              // the column count when laid out
    std::vector<MeshPart> parts;  // in mesh order
    std::vector<int> partOf;      // column to index in parts, -1: adds nothing
};

class GeometryCache {
public:
    // The composite's named caches, which this one works over.
    struct Named {
        Interval& objValid;
        Mesh& meshCache;
        Interval& meshValid;
        Interval& shapeValid;
        unsigned int& operandFlags;
        bool& classifying;
        Box3& bboxCache;
        Interval& bboxValid;
    };
    GeometryCache(SimpleComposite& owner, const Named& named);
    ~GeometryCache();
    GeometryCache(const GeometryCache&) = delete;
    GeometryCache& operator=(const GeometryCache&) = delete;

    // Forgets the validities and the classification, the layouts unless a
    // noted change keeps them (KeepingLayouts), and the box and the pick
    // tree's validity when the part mask has geometry or topology (0x1002).
    // Does nothing while classifying.
    void Invalidate(PartID part);
    // Takes note of target's change of part for the caches' updates
    // (control: target is a controller); false when only a rebuild will do.
    bool NoteChange(ReferenceTarget* target, bool control, PartID part);
    // While one lives, Invalidate keeps the layouts when keep is set: the
    // change was noted for the updates.
    class KeepingLayouts {
    public:
        KeepingLayouts(GeometryCache& cache, bool keep) : cache_(cache) { cache_.keepLayouts_ = keep; }
        ~KeepingLayouts() { cache_.keepLayouts_ = false; }
        KeepingLayouts(const KeepingLayouts&) = delete;
        KeepingLayouts& operator=(const KeepingLayouts&) = delete;

    private:
        GeometryCache& cache_;
    };

    // Each brings its part up to date for t from the pending changes; false
    // when it must be rebuilt (it may then be half done): the combined mesh
    // (its moved components' vertices placed again) and the local box.
    bool UpdateMeshInPlace(TimeValue t);
    bool RefitLocalBox(TimeValue t, INode* inode, ViewExp* vpt);
    // Makes the pick tree right for t: refitted after components moved,
    // else built again over every valid component, hidden ones too.
    void UpdatePickTree(TimeValue t, INode* inode, ViewExp* vpt);

    // Whether a cache built for columns, with pending, may be brought up to
    // date for t instead of being rebuilt.
    bool Updatable(const PendingChanges& pending, int columns, TimeValue t) const;
    // The columns whose object or controller is one of targets, in order;
    // false when a target is no component's.
    bool ColumnsOf(const std::vector<ReferenceTarget*>& targets, std::vector<int>& columns);

    // The columns whose bit in selected is set, in index order (bits past
    // the columns included: callers test the column). Made again whenever
    // the bits' stamp is not the one they were made at, since undo records
    // and derived classes write the bits directly.
    const std::vector<int>& SelectedColumns(const BitArray& selected);
    // Whether the list is that of selected as they are.
    bool SelectedColumnsCurrent(const BitArray& selected) const;
    // Follows one change of bit index from was to now, made in selected just
    // now while the list was current, without making the list again when the
    // change is at its end.
    void SelectionChanged(const BitArray& selected, int index, bool was, bool now);

    MeshLayout meshLayout;
    // The local box is kept as the root of a tree of the visible
    // components' boxes, refitted along one path when one of them moves.
    ComponentBoxTree boxTree;
    int boxTreeColumns = -1;
    PendingChanges boxPending;
    // The boxes of the components for picking, the times they hold and the
    // column count they were built for.
    ComponentBoxTree pickTree;
    Interval pickTreeValid;
    int pickTreeColumns = -1;
    PendingChanges pickPending;
    // The display items of the newer graphics are kept while only
    // placements change: a moved component's item is prepared again alone.
    PendingChanges displayPending;
    int displayColumns = -1;
    std::vector<int> displayItemOf;  // column to index in the items, -1: none

private:
    bool RefitPickTree(TimeValue t, INode* inode, ViewExp* vpt);

    SimpleComposite& owner_;
    Named named_;
    // Set while Invalidate runs for a change the caches have taken note of.
    bool keepLayouts_ = false;
    // Each component's object and controller with its column, sorted by
    // target; made when an update first needs it, forgotten with the layouts.
    std::vector<std::pair<const ReferenceTarget*, int>> columnsByTarget_;
    std::vector<int> selectedColumns_;
    std::uint64_t selectedColumnsStamp_ = 0;  // an empty default bit array has stamp 0
};

}  // namespace tavlo
