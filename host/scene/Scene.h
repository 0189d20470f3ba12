// Scene: owns the scene's nodes. A node made by the scene (or given to it)
// lives until the scene deletes it or is destroyed, even when references to
// it are dropped; a released node follows the ordinary ownership rules again.
//
// Creating and deleting nodes is undoable: while the hold is holding, each
// puts a record. A deleted node then leaves the scene, drops its references
// (recorded as well) and is kept by the record, which undo puts back where
// it was (its place in the scene, under its parent and over its children);
// the node is deleted for good when its record is discarded with the node
// out of the scene.
//
// Running out of memory: CreateNode and DeleteNode either finish or throw
// std::bad_alloc with the scene and the hold as they were; the object given
// to a CreateNode that failed is still the caller's.
//
// Costs: making, adopting, deleting and putting back a node, Contains and
// NodeCount do not depend on the number of nodes (putting back is
// logarithmic); GetNode is constant once the scene has been read by index
// since its last removal, which builds the index array anew.
#pragma once

#include "host/foundation/HostExport.h"
#include "host/foundation/PointerMap.h"
#include "host/scene/NodeBoxIndex.h"

#include <cstdint>
#include <map>
#include <vector>

class INode;
class Object;

class HOST_API Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new top-level node for object (may be null) with the default
    // transform controller (an identity transform).
    INode* CreateNode(Object* object = nullptr, const wchar_t* name = nullptr);
    // Takes ownership of a node made elsewhere.
    void Adopt(INode* node);
    // Deletes node; its children move up to its parent. Answers false for a
    // node that is not in the scene.
    bool DeleteNode(INode* node);
    // Takes node out of the scene without deleting it; the caller owns it.
    bool Release(INode* node);

    int NodeCount() const { return static_cast<int>(order_.size()); }
    // Null for an index outside the scene.
    INode* GetNode(int i) const;
    bool Contains(const INode* node) const;
    // The first node named name, or null.
    INode* FindNode(const wchar_t* name) const;
    // Deletes every node.
    void Clear();
    // Exchanges every node with other's (their order and places), allocating
    // nothing. Only for scenes no undo record names (after theHold.Reset()).
    void SwapNodes(Scene& other) noexcept;
    // Changes with every node that enters or leaves the scene.
    std::uint64_t Version() const { return version_; }
    // The index of the nodes' world boxes that the node pick keeps.
    tavlo::NodeBoxIndex& PickIndex() { return pickIndex_; }

private:
    class NodeRestore;
    // A node's place in the scene's order: a number given when the node
    // enters the scene, larger than every number given before.
    using Place = std::uint64_t;
    using Order = std::map<Place, INode*>;

    void Append(INode* node);
    // Puts node back at place, between the nodes it stood between.
    void PutBack(INode* node, Place place);
    // Takes node out of the order; false when it is not in the scene.
    bool TakeOut(const INode* node);
    // Takes node out of the scene (children up to its parent).
    void Unlink(INode* node);
    // The place of a node in the scene; false when it is not in the scene.
    bool PlaceOf(const INode* node, Place& place) const;

    Order order_;
    tavlo::PointerMap<const INode, Order::iterator> places_;
    Place nextPlace_ = 0;
    // The nodes in order for GetNode: kept up by appends, rebuilt at the
    // first GetNode after any other change.
    mutable std::vector<INode*> byIndex_;
    mutable bool byIndexValid_ = true;
    // The live records naming this scene, each knowing its place here: a
    // node made or deleted under the hold adds one without a look-up.
    std::vector<NodeRestore*> records_;
    std::uint64_t version_ = 0;
    tavlo::NodeBoxIndex pickIndex_;
};
