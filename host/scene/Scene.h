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
#pragma once

#include "host/foundation/HostExport.h"

#include <unordered_set>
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

    int NodeCount() const { return static_cast<int>(nodes_.size()); }
    // Null for an index outside the scene.
    INode* GetNode(int i) const;
    bool Contains(const INode* node) const;
    // The first node named name, or null.
    INode* FindNode(const wchar_t* name) const;
    // Deletes every node.
    void Clear();

private:
    class NodeRestore;
    // Takes node out of the scene (children up to its parent); answers its index.
    int Unlink(INode* node);

    std::vector<INode*> nodes_;
    std::unordered_set<NodeRestore*> records_;  // the live records naming this scene
};
