#include "simplecomposite/GeometryCache.h"

#include "component/ComponentCursor.h"
#include "host/foundation/BitArray.h"
#include "simplecomposite/ComponentTable.h"
#include "simplecomposite/SimpleComposite.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace tavlo {

constexpr std::size_t PendingChanges::kMaxChanged;

void PendingChanges::Start(const Interval& validity, std::uint64_t hiddenStamp) {
    Forget();
    targets.reserve(kMaxChanged);
    valid = validity;
    hidden = hiddenStamp;
    known = true;
}

bool PendingChanges::Note(ReferenceTarget* target) {
    // A drag step's undo and move tell of the same controller twice.
    if (!targets.empty() && targets.back() == target) return true;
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
        if (pending->Note(target))
            any = true;
        else
            pending->Forget();
    }
    return any;
}

bool GeometryCache::Updatable(const PendingChanges& pending, int columns, TimeValue t) const {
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
        const auto first = std::lower_bound(columnsByTarget_.begin(), columnsByTarget_.end(),
                                            std::pair<const ReferenceTarget*, int>(target, INT_MIN));
        if (first == columnsByTarget_.end() || first->first != target) return false;
        for (auto at = first; at != columnsByTarget_.end() && at->first == target; ++at) columns.push_back(at->second);
    }
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    return true;
}

const std::vector<int>& GeometryCache::SelectedColumns(const BitArray& selected) {
    if (selectedColumnsStamp_ == selected.Stamp()) return selectedColumns_;
    selectedColumns_.clear();
    for (int i = selected.NextSet(0); i >= 0; i = selected.NextSet(i + 1)) selectedColumns_.push_back(i);
    selectedColumnsStamp_ = selected.Stamp();
    return selectedColumns_;
}

bool GeometryCache::SelectedColumnsCurrent(const BitArray& selected) const {
    return selectedColumnsStamp_ == selected.Stamp();
}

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
