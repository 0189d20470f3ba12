/*
 * Builds a binary tree of bounding boxes over components and updates it in place when one
 * component's box changes. Build sets empty boxes aside, splits the rest into leaves of at most
 * four, and then records each component's entry and each entry's leaf. Refit follows those two
 * tables to the leaf and repairs boxes up the parent links. The tables hold positions in the entry
 * array, so they are filled only once the splitting has stopped reordering it.
 */
#include "simplecomposite/ComponentBoxTree.h"

#include <algorithm>
#include <utility>

namespace {

// The most entries a leaf holds.
constexpr int kLeafSize = 4;

// Twice the centre: a side from 2 to 6 gives 8, not 4. Halving is skipped because the values are
// only compared with each other.
float Centre(const Box3& b, int axis) {
    return axis == 0 ? b.pmin.x + b.pmax.x : axis == 1 ? b.pmin.y + b.pmax.y : b.pmin.z + b.pmax.z;
}

}  // namespace

namespace tavlo {

void ComponentBoxTree::Clear() {
    entries_.clear();
    unbounded_.clear();
    nodes_.clear();
    entryOf_.clear();
    leafOf_.clear();
}

// False means the tree cannot take the change in its present layout: an unknown component, or one
// whose box turned from empty to non-empty or back. Nothing is modified in that case.
bool ComponentBoxTree::Refit(int component, const Box3& box) {
    if (component < 0 || static_cast<std::size_t>(component) >= entryOf_.size()) return false;
    const int entry = entryOf_[static_cast<std::size_t>(component)];
    if (entry == kUnbounded) return box.IsEmpty();
    if (entry == kAbsent || box.IsEmpty()) return false;
    entries_[static_cast<std::size_t>(entry)].box = box;
    int at = leafOf_[static_cast<std::size_t>(entry)];
    Node& leaf = nodes_[static_cast<std::size_t>(at)];
    // Recomputed from the entries rather than added to the old box, so the bounds can shrink as
    // well as grow.
    Box3 bounds;
    for (int i = leaf.first; i < leaf.first + leaf.count; ++i) bounds += entries_[static_cast<std::size_t>(i)].box;
    leaf.box = bounds;
    for (at = leaf.parent; at >= 0; at = nodes_[static_cast<std::size_t>(at)].parent) {
        Node& node = nodes_[static_cast<std::size_t>(at)];
        Box3 both = nodes_[static_cast<std::size_t>(node.first)].box;
        both += nodes_[static_cast<std::size_t>(node.first + 1)].box;
        node.box = both;
    }
    return true;
}

void ComponentBoxTree::Build(std::vector<Entry> entries) {
    Clear();
    for (Entry& e : entries) {
        if (e.box.IsEmpty())
            unbounded_.push_back(e.component);
        else
            entries_.push_back(std::move(e));
    }
    // One slot per ID up to the largest: components 0, 2 and 5 give six slots, and 1, 3 and 4 stay
    // kAbsent. Negative IDs get no slot.
    int components = 0;
    for (const int c : unbounded_) components = std::max(components, c + 1);
    for (const Entry& e : entries_) components = std::max(components, e.component + 1);
    entryOf_.assign(static_cast<std::size_t>(components), kAbsent);
    for (const int c : unbounded_)
        if (c >= 0) entryOf_[static_cast<std::size_t>(c)] = kUnbounded;
    if (entries_.empty()) return;
    nodes_.reserve(2 * entries_.size() / kLeafSize + 2);
    nodes_.emplace_back();
    // Inner nodes are split at the median of the longest side, so the depth
    // stays near log2(n); the work list keeps the build off the call stack.
    struct Pending {
        int node, begin, end;
    };
    std::vector<Pending> work{{0, 0, static_cast<int>(entries_.size())}};
    while (!work.empty()) {
        const Pending job = work.back();
        work.pop_back();
        Box3 bounds;
        for (int i = job.begin; i < job.end; ++i) bounds += entries_[static_cast<std::size_t>(i)].box;
        nodes_[static_cast<std::size_t>(job.node)].box = bounds;
        const int count = job.end - job.begin;
        if (count <= kLeafSize) {
            nodes_[static_cast<std::size_t>(job.node)].first = job.begin;
            nodes_[static_cast<std::size_t>(job.node)].count = count;
            continue;
        }
        const Point3 size = bounds.pmax - bounds.pmin;
        const int axis = size.x >= size.y && size.x >= size.z ? 0 : size.y >= size.z ? 1 : 2;
        // Splitting by position keeps both halves non-empty even when all centres coincide; five
        // entries become two and three.
        const int middle = job.begin + count / 2;
        std::nth_element(entries_.begin() + job.begin, entries_.begin() + middle, entries_.begin() + job.end,
                         [axis](const Entry& a, const Entry& b) { return Centre(a.box, axis) < Centre(b.box, axis); });
        // Nodes are reached by index because these appends may move the array: 20 entries reserve
        // 12 nodes but end with 15. The two children stay adjacent, which lets Refit find the
        // second at first + 1.
        const int children = static_cast<int>(nodes_.size());
        nodes_.emplace_back();
        nodes_.emplace_back();
        nodes_[static_cast<std::size_t>(children)].parent = job.node;
        nodes_[static_cast<std::size_t>(children + 1)].parent = job.node;
        nodes_[static_cast<std::size_t>(job.node)].first = children;
        nodes_[static_cast<std::size_t>(job.node)].count = 0;
        work.push_back({children, job.begin, middle});
        work.push_back({children + 1, middle, job.end});
    }
    // The entries have their final places now.
    leafOf_.assign(entries_.size(), 0);
    for (std::size_t n = 0; n < nodes_.size(); ++n) {
        const Node& node = nodes_[n];
        for (int i = node.first; node.count > 0 && i < node.first + node.count; ++i)
            leafOf_[static_cast<std::size_t>(i)] = static_cast<int>(n);
    }
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int c = entries_[i].component;
        if (c >= 0) entryOf_[static_cast<std::size_t>(c)] = static_cast<int>(i);
    }
}

}  // namespace tavlo
