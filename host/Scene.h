// Scene: owns the scene's nodes. A node made by the scene (or given to it)
// lives until the scene deletes it or is destroyed, even when references to
// it are dropped; a released node follows the ordinary ownership rules again.
#pragma once

#include "host/HostExport.h"

#include <vector>

class INode;
class Object;

class HOST_API Scene {
public:
    Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene();

    // A new top-level node for object (may be null) with an identity transform.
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
    std::vector<INode*> nodes_;
};
