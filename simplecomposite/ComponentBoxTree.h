// ComponentBoxTree: a bounding-volume hierarchy over the boxes of a
// composite's components.
#pragma once

#include "host/foundation/Box3.h"

#include <algorithm>
#include <vector>

namespace tavlo {

/// A bounding-volume hierarchy over the boxes of a composite's components,
/// so that a pick asks only the components whose box can meet the region
/// instead of every one. Built in O(n log n) from (component, box) pairs; a
/// query costs about the logarithm of the number of boxes plus the
/// components it reports.
///
/// A component with an empty box is not placed in the tree: nothing is known
/// about where it can be hit, so every query reports it.
///
/// When one component's box changes, Refit puts the new box in its leaf and
/// makes the boxes of that leaf's ancestors again: a cost of the tree's
/// depth. The tree's shape stays; its boxes are exactly the unions of what
/// they hold, so a query answers what a tree built afresh answers.
/// @ingroup simplecomposite
class ComponentBoxTree {
public:
    /// One component's box, as the tree is built from.
    struct Entry {
        int component;  ///< the component's index, not negative
        Box3 box;       ///< its box in the composite's space; empty: unknown
    };

    /// Replaces the tree with one over entries (each component at most once).
    void Build(std::vector<Entry> entries);
    /// Empties the tree.
    void Clear();
    /// Gives component the box box; false, and nothing changed, when the
    /// component is not in the tree, or its box would go from empty to not
    /// or back (only a new build places it then).
    bool Refit(int component, const Box3& box);
    /// The union of every box held (empty for none).
    Box3 Bounds() const { return nodes_.empty() ? Box3() : nodes_.front().box; }
    /// The boxes held, those without a box included.
    int Size() const { return static_cast<int>(entries_.size() + unbounded_.size()); }

    /// Appends to out, in ascending component order, every component whose
    /// box passes mayMeet and every component without a box. mayMeet(box)
    /// may answer true for a box that holds nothing that meets, never false
    /// for one that does: the tree asks it of whole subtrees' boxes.
    template <class MayMeet>
    void Query(const MayMeet& mayMeet, std::vector<int>& out) const {
        const std::size_t first = out.size();
        out.insert(out.end(), unbounded_.begin(), unbounded_.end());
        if (!nodes_.empty()) {
            std::vector<int> pending{0};
            while (!pending.empty()) {
                const Node& node = nodes_[static_cast<std::size_t>(pending.back())];
                pending.pop_back();
                if (!mayMeet(node.box)) continue;
                if (node.count > 0) {
                    for (int i = node.first; i < node.first + node.count; ++i) {
                        const Entry& e = entries_[static_cast<std::size_t>(i)];
                        if (node.count == 1 || mayMeet(e.box)) out.push_back(e.component);
                    }
                } else {
                    pending.push_back(node.first);
                    pending.push_back(node.first + 1);
                }
            }
        }
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    }

private:
    // A leaf holds entries [first, first + count); an inner node (count 0)
    // has its two children at first and first + 1.
    struct Node {
        Box3 box;
        int first = 0;
        int count = 0;
        int parent = -1;
    };
    // What entryOf_ holds for a component without a box, and one not held.
    static constexpr int kUnbounded = -2;
    static constexpr int kAbsent = -1;

    std::vector<Entry> entries_;
    std::vector<int> unbounded_;
    std::vector<Node> nodes_;
    std::vector<int> entryOf_;  // component to entry, or kUnbounded, kAbsent
    std::vector<int> leafOf_;   // entry to the leaf holding it
};

}  // namespace tavlo
