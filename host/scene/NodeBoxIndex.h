// NodeBoxIndex: the world boxes of a scene's nodes in a bounding-volume
// hierarchy, so that a pick asks only the nodes whose box can meet the
// region instead of every node. The scene keeps one; the pick builds it
// and keeps it while it holds: for the same time and viewport, the same
// nodes in the scene and no change announced anywhere since (every target
// that changes tells its dependents, and that is counted).
//
// A node whose shown object has an empty box is not placed in the tree:
// every query reports it.
#pragma once

#include "host/foundation/Box3.h"
#include "host/foundation/HostExport.h"
#include "host/foundation/Types.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavlo {

class HOST_API NodeBoxIndex {
public:
    struct Entry {
        int order;  // the node's index in the scene
        Box3 box;   // in world space; empty: unknown
    };
    // What the index was built for.
    struct Key {
        std::uint64_t changes = 0;
        std::uint64_t sceneVersion = 0;
        TimeValue t = 0;
        const void* view = nullptr;
        bool operator==(const Key& o) const {
            return changes == o.changes && sceneVersion == o.sceneVersion && t == o.t && view == o.view;
        }
    };

    // Replaces the index with one over entries, built for key.
    void Build(std::vector<Entry> entries, const Key& key);
    void Clear();
    bool Holds(const Key& key) const { return built_ && key_ == key; }

    // Appends to out, in ascending order, every node whose box passes
    // mayMeet and every node without a box. mayMeet(box) may answer true
    // for a box that holds nothing that meets, never false for one that
    // does: it is asked of whole subtrees' boxes.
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
                        if (node.count == 1 || mayMeet(e.box)) out.push_back(e.order);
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
    };

    bool built_ = false;
    Key key_;
    std::vector<Entry> entries_;
    std::vector<int> unbounded_;
    std::vector<Node> nodes_;
};

}  // namespace tavlo
