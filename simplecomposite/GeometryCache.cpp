/*
 * Keeps a composite's combined mesh, local box and pick tree usable after a change by redoing only
 * the components that changed. Invalidate empties the validity intervals, while NoteChange records
 * the changed target in each set of pending changes that is known. An update then turns those
 * targets into columns through ColumnsOf, evaluates these at the asked time and puts the results
 * into the existing mesh or tree. It answers false when that cannot be done; UpdatePickTree then
 * builds its tree again. The selected columns are cached apart from this, keyed on the stamp of
 * the selection bits.
 */
#include "simplecomposite/GeometryCache.h"

#include "component/ComponentCursor.h"
#include "host/foundation/BitArray.h"
#include "host/objects/TriObject.h"
#include "simplecomposite/ComponentStep.h"
#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/SimpleComposite.h"

#include <algorithm>
#include <climits>
#include <iterator>

using tavlo::ComponentBoxTree;
using tavlo::ComponentCursor;

namespace tavlo {

namespace {

// The changed components' boxes put in tree, each evaluated at t; hidden
// ones (skipHidden) are not in it. False when tree must be built again.
bool RefitChanged(SimpleComposite& composite, const std::vector<int>& columns, bool skipHidden, TimeValue t,
                  INode* inode, ViewExp* vpt, Interval& valid, ComponentBoxTree& tree) {
    // A false answer can come after earlier columns were already refitted, so the tree is then a
    // mix of old and new boxes and must not be used until it is built again.
    for (const int column : columns) {
        if (skipHidden && composite.IsSubObjHidden(column)) continue;
        ComponentCursor walk(composite, &composite.Table(), skipHidden);
        walk.SeekForward(column);
        if (walk.Done() || walk.Index() != column) return false;
        const ComponentStep step(composite, t, walk);
        valid &= step.PlacementValidity();
        Object* evaluated = step.Evaluated();
        if (!evaluated) return false;
        valid &= evaluated->ObjectValidity(t);
        // Refit refuses a column the tree does not hold and a box that turned empty or stopped
        // being empty, since either would change the tree's shape.
        if (!tree.Refit(column, PlacedBox(*evaluated, step, t, inode, vpt))) return false;
    }
    return true;
}

}  // namespace

constexpr std::size_t PendingChanges::kMaxChanged;

void PendingChanges::Start(const Interval& validity, std::uint64_t hiddenStamp) {
    Forget();
    // Room for the largest number of targets is taken here, so that Note can run inside a change
    // message without allocating. known is set last, after the one step that may throw.
    targets.reserve(kMaxChanged);
    valid = validity;
    hidden = hiddenStamp;
    known = true;
}

bool PendingChanges::Note(ReferenceTarget* target) {
    // A drag step's undo and move tell of the same controller twice.
    if (!targets.empty() && targets.back() == target) return true;
    // Only the last target is compared above, so A, B, A takes three places; ColumnsOf drops the
    // doubled columns later. When the list is full the caller has to forget the whole set, because
    // a change left out would leave old geometry in place.
    if (targets.size() >= kMaxChanged) return false;
    targets.push_back(target);  // reserved by Start: allocates nothing
    return true;
}

GeometryCache::GeometryCache(SimpleComposite& owner, const Named& named) : owner_(owner), named_(named) {}

GeometryCache::~GeometryCache() = default;

void GeometryCache::Invalidate(PartID part) {
    if (named_.classifying) return;
    named_.objValid.SetEmpty();
    named_.meshValid.SetEmpty();
    // Every change message comes through here: forgetting what is already
    // forgotten costs one test.
    if (!keepLayouts_ && (meshLayout.pending.known || boxPending.known || pickPending.known || displayPending.known ||
                          !columnsByTarget_.empty())) {
        // While keepLayouts_ is set the pending changes outlive the emptied intervals, which is
        // what lets a later update work in place. Otherwise the table of columns goes with them,
        // as it describes the references as they stood when it was made.
        meshLayout.pending.Forget();
        boxPending.Forget();
        pickPending.Forget();
        displayPending.Forget();
        columnsByTarget_.clear();
    }
    named_.shapeValid.SetEmpty();
    named_.operandFlags = 0;
    if (static_cast<unsigned int>(part) & 0x1002u) {
        named_.bboxCache.Init();
        named_.bboxValid.SetEmpty();
        pickTreeValid.SetEmpty();
    }
}

bool GeometryCache::NoteChange(ReferenceTarget* target, bool control, PartID part) {
    PendingChanges* const all[] = {&meshLayout.pending, &boxPending, &pickPending, &displayPending};
    if (!target || std::none_of(std::begin(all), std::end(all), [](const PendingChanges* p) { return p->known; }))
        return false;
    // A controller changes a placement only; an object's change can be
    // taken in only when it moved vertices and nothing else.
    if (!control && (part == 0 || (static_cast<unsigned int>(part) & ~PART_GEOM) != 0)) return false;
    bool any = false;
    for (PendingChanges* pending : all) {
        if (!pending->known) continue;
        // Each set stands for itself: one that is full is forgotten and needs a full build, while
        // the others keep the target. The answer is true when at least one of them took it.
        if (pending->Note(target))
            any = true;
        else
            pending->Forget();
    }
    return any;
}

bool GeometryCache::Updatable(const PendingChanges& pending, int columns, TimeValue t) const {
    // The components that did not change are not evaluated again, so the old result must still
    // hold for them: the same number of columns, the same hidden flags, and a time inside the
    // validity recorded for the whole.
    return pending.known && columns == owner_.NumRefCols() && pending.hidden == owner_.Table().HiddenBits().Stamp() &&
           pending.valid.InInterval(t);
}

bool GeometryCache::ColumnsOf(const std::vector<ReferenceTarget*>& targets, std::vector<int>& columns) {
    if (columnsByTarget_.empty()) {
        for (ComponentCursor walk(owner_, &owner_.Table()); !walk.Done(); walk.Next()) {
            columnsByTarget_.emplace_back(walk.GetObject(), walk.Index());
            columnsByTarget_.emplace_back(walk.GetControl(), walk.Index());
        }
        std::sort(columnsByTarget_.begin(), columnsByTarget_.end());
    }
    // Every component that refers to a changed target: instances share an
    // object, components may share a controller.
    for (ReferenceTarget* target : targets) {
        // INT_MIN sorts before any column, so the search lands on the first pair of this target.
        // An object shared by columns 2 and 5, with column 5's controller changed too, gives 2, 5,
        // 5, which the sort and unique below make 2, 5.
        const auto first = std::lower_bound(columnsByTarget_.begin(), columnsByTarget_.end(),
                                            std::pair<const ReferenceTarget*, int>(target, INT_MIN));
        if (first == columnsByTarget_.end() || first->first != target) return false;
        for (auto at = first; at != columnsByTarget_.end() && at->first == target; ++at) columns.push_back(at->second);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return true;
}

bool GeometryCache::UpdateMeshInPlace(TimeValue t) {
    MeshLayout& layout = meshLayout;
    PendingChanges& pending = layout.pending;
    if (pending.targets.empty() || !Updatable(pending, layout.columns, t)) return false;
    std::vector<int> columns;
    if (!ColumnsOf(pending.targets, columns)) return false;
    const ComponentTable& table = owner_.Table();
    // Starts from the validity of the whole mesh and only narrows it. The changed components'
    // earlier limits stay in it, so the result may be shorter than a full build would give, but
    // not longer than the parts allow.
    Interval valid = pending.valid;
    for (const int column : columns) {
        if (column < 0 || static_cast<std::size_t>(column) >= layout.partOf.size()) return false;
        const int index = layout.partOf[static_cast<std::size_t>(column)];
        if (index < 0) {
            // A hidden component adds nothing, moved or not; any other that
            // added nothing may add something now.
            if (table.Hidden(column)) continue;
            return false;
        }
        ComponentCursor walk(owner_, &table, true);
        walk.SeekForward(column);
        if (walk.Done() || walk.Index() != column) return false;
        const ComponentStep step(owner_, t, walk);
        Object* evaluated = step.Evaluated();
        if (!evaluated) return false;
        valid &= evaluated->ObjectValidity(t);
        valid &= step.PlacementValidity();
        const Converted tri(evaluated, evaluated->ConvertToType(t, triObjectClassID));
        auto* triObject = dynamic_cast<TriObject*>(tri.get());
        if (!triObject) return false;
        const Mesh& part = triObject->GetMesh();
        const MeshPart& was = layout.parts[static_cast<std::size_t>(index)];
        // The same topology is what lets the vertices go back where they were.
        if (part.getNumVerts() != was.numVerts || part.getNumFaces() != was.numFaces ||
            part.mapSupport() != was.mapped || (was.mapped && part.getNumTVerts() != was.numTVerts))
            return false;
        // Vertices are overwritten part by part, so a failure at a later column leaves the mesh
        // partly updated. meshValid is therefore set only once every column is done.
        if (!named_.meshCache.PlaceVerts(was.firstVert, part, step.Placement())) return false;
    }
    if (!valid.InInterval(t)) return false;
    pending.valid = valid;
    // The set stays known with an empty list, so the next change can be taken in place as well.
    pending.targets.clear();
    named_.meshValid = valid;
    return true;
}

bool GeometryCache::RefitPickTree(TimeValue t, INode* inode, ViewExp* vpt) {
    PendingChanges& pending = pickPending;
    if (pending.targets.empty() || !Updatable(pending, pickTreeColumns, t)) return false;
    std::vector<int> columns;
    if (!ColumnsOf(pending.targets, columns)) return false;
    Interval valid = pending.valid;
    // Hidden components are refitted too (false), because UpdatePickTree puts them in the tree.
    if (!RefitChanged(owner_, columns, false, t, inode, vpt, valid, pickTree) || !valid.InInterval(t)) return false;
    pending.valid = valid;
    pending.targets.clear();
    pickTreeValid = valid;
    return true;
}

void GeometryCache::UpdatePickTree(TimeValue t, INode* inode, ViewExp* vpt) {
    if (pickTreeValid.InInterval(t) && pickTreeColumns == owner_.NumRefCols()) return;
    if (RefitPickTree(t, inode, vpt)) return;
    // Emptied before building, since a failed refit may have left the tree half changed; should
    // the build throw, nothing claims that the tree is valid.
    pickTreeValid.SetEmpty();
    pickPending.Forget();
    Interval valid = FOREVER;
    std::vector<ComponentBoxTree::Entry> entries;
    // Hidden components too: hiding one changes no box, so the tree outlives it.
    for (ComponentCursor walk(owner_, &owner_.Table()); !walk.Done(); walk.Next()) {
        const ComponentStep step(owner_, t, walk);
        Object* evaluated = step.Evaluated();
        // The placement's validity counts even for a component without an evaluated object, so
        // this comes before the test that skips it.
        valid &= step.PlacementValidity();
        // Without an evaluated object the component is never hit.
        if (!evaluated) continue;
        valid &= evaluated->ObjectValidity(t);
        entries.push_back(ComponentBoxTree::Entry{walk.Index(), PlacedBox(*evaluated, step, t, inode, vpt)});
    }
    pickTree.Build(std::move(entries));
    pickTreeColumns = owner_.NumRefCols();
    pickTreeValid = valid;
    // Changes are collected from here on against the tree just built, with the validity and hidden
    // flags it was built under.
    pickPending.Start(valid, owner_.Table().HiddenBits().Stamp());
}

bool GeometryCache::RefitLocalBox(TimeValue t, INode* inode, ViewExp* vpt) {
    PendingChanges& pending = boxPending;
    if (pending.targets.empty() || !Updatable(pending, boxTreeColumns, t)) return false;
    std::vector<int> columns;
    if (!ColumnsOf(pending.targets, columns)) return false;
    Interval valid = pending.valid;
    // Hidden components are passed over here (true), as they are not in the box tree and do not
    // count towards the local box.
    if (!RefitChanged(owner_, columns, true, t, inode, vpt, valid, boxTree) || !valid.InInterval(t)) return false;
    pending.valid = valid;
    pending.targets.clear();
    // The root's box is the union of all boxes held, so no walk over the components is needed, and
    // the box can shrink as well as grow.
    named_.bboxCache = boxTree.Bounds();
    named_.bboxValid = valid;
    return true;
}

const std::vector<int>& GeometryCache::SelectedColumns(const BitArray& selected) {
    // The stamp tells whether the bits changed since the list was made. The list is in ascending
    // order, which SelectionChanged relies on when it compares with the last entry.
    if (selectedColumnsStamp_ == selected.Stamp()) return selectedColumns_;
    selectedColumns_.clear();
    for (int i = selected.NextSet(0); i >= 0; i = selected.NextSet(i + 1)) selectedColumns_.push_back(i);
    selectedColumnsStamp_ = selected.Stamp();
    return selectedColumns_;
}

bool GeometryCache::SelectedColumnsCurrent(const BitArray& selected) const {
    return selectedColumnsStamp_ == selected.Stamp();
}

// Called with the bits already changed. The list must have matched them just before the change,
// which SelectedColumnsCurrent can tell at that moment; otherwise the new stamp would mark an
// outdated list as current. With 1 and 4 listed, selecting 7 appends it and clearing 7 removes it,
// while selecting 2 leaves the old stamp, so SelectedColumns makes the list again.
void GeometryCache::SelectionChanged(const BitArray& selected, int index, bool was, bool now) {
    // The selected columns follow a change at their end (a selection made or
    // cleared in index order); any other change has them made again when next asked.
    if (was == now) {
        selectedColumnsStamp_ = selected.Stamp();
    } else if (now && (selectedColumns_.empty() || selectedColumns_.back() < index)) {
        selectedColumns_.push_back(index);
        selectedColumnsStamp_ = selected.Stamp();
    } else if (!now && !selectedColumns_.empty() && selectedColumns_.back() == index) {
        selectedColumns_.pop_back();
        selectedColumnsStamp_ = selected.Stamp();
    }
}

}  // namespace tavlo
