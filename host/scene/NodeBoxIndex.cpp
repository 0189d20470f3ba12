/*
 * Builds the box tree that Query walks, splitting the entries in two until each group fits in a
 * leaf. Entries are reordered in place, so a leaf is just a range of entries_. Entries with an
 * empty box are set aside by their order alone, since they have no position to sort by.
 */
#include "host/scene/NodeBoxIndex.h"

#include <utility>

namespace {

// The most entries a leaf holds.
constexpr int kLeafSize = 4;

// Gives twice the centre; the halving is left out because the values are only compared with each
// other.
float Centre(const Box3& b, int axis) {
    return axis == 0 ? b.pmin.x + b.pmax.x : axis == 1 ? b.pmin.y + b.pmax.y : b.pmin.z + b.pmax.z;
}

}  // namespace

namespace tavlo {

void NodeBoxIndex::Clear() {
    built_ = false;
    entries_.clear();
    unbounded_.clear();
    nodes_.clear();
}

void NodeBoxIndex::Build(std::vector<Entry> entries, const Key& key) {
    Clear();
    for (Entry& e : entries) {
        if (e.box.IsEmpty())
            unbounded_.push_back(e.order);
        else
            entries_.push_back(std::move(e));
    }
    if (!entries_.empty()) {
        nodes_.reserve(2 * entries_.size() / kLeafSize + 2);
        nodes_.emplace_back();
        // Split at the median of the longest side; the work list keeps the
        // build off the call stack.
        struct Pending {
            int node, begin, end;
        };
        std::vector<Pending> work{{0, 0, static_cast<int>(entries_.size())}};
        while (!work.empty()) {
            const Pending job = work.back();
            work.pop_back();
            Box3 bounds;
            for (int i = job.begin; i < job.end; ++i) bounds += entries_[static_cast<std::size_t>(i)].box;
            Node& node = nodes_[static_cast<std::size_t>(job.node)];
            node.box = bounds;
            const int count = job.end - job.begin;
            if (count <= kLeafSize) {
                node.first = job.begin;
                node.count = count;
                continue;
            }
            const Point3 size = bounds.pmax - bounds.pmin;
            const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
            // Splitting by count keeps both halves non-empty even when all centres are equal. Ten
            // entries give 5 and 5, and each 5 then gives leaves of 2 and 3.
            const int middle = job.begin + count / 2;
            std::nth_element(
                entries_.begin() + job.begin, entries_.begin() + middle, entries_.begin() + job.end,
                [axis](const Entry& a, const Entry& b) { return Centre(a.box, axis) < Centre(b.box, axis); });
            const int children = static_cast<int>(nodes_.size());
            // Written before the children are added, because growing nodes_ may move its elements
            // and leave node dangling.
            node.first = children;
            node.count = 0;
            nodes_.emplace_back();
            nodes_.emplace_back();
            work.push_back({children, job.begin, middle});
            work.push_back({children + 1, middle, job.end});
        }
    }
    // Set last: if the build throws earlier, built_ is still false from Clear and Holds answers
    // false.
    key_ = key;
    built_ = true;
}

}  // namespace tavlo
