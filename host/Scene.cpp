/*
 * Keeps the list of nodes the scene owns and marks each with a lock flag while it is listed.
 * Creating and adopting set the flag, and releasing clears it. Deletion goes through Release
 * first, so the flag is gone before the node is told to delete itself.
 */
#include "host/Scene.h"

#include "host/Control.h"
#include "host/INode.h"

#include <algorithm>
#include <cwchar>

Scene::Scene() = default;

Scene::~Scene() { Clear(); }

// The scene's nodes carry A_LOCK_TARGET: they are the scene's, so a maker
// dropping its last reference to one must not delete it.
INode* Scene::CreateNode(Object* object, const wchar_t* name) {
    auto* node = new INode();
    node->SetAFlag(A_LOCK_TARGET);
    node->SetTMController(new FixedMatrix3Control());
    if (object) node->SetObjectRef(object);
    if (name) node->SetName(name);
    nodes_.push_back(node);
    return node;
}

void Scene::Adopt(INode* node) {
    // A second listing of the same node would lead to a second deletion, so known nodes are
    // ignored.
    if (!node || Contains(node)) return;
    node->SetAFlag(A_LOCK_TARGET);
    nodes_.push_back(node);
}

bool Scene::Release(INode* node) {
    auto it = std::find(nodes_.begin(), nodes_.end(), node);
    if (it == nodes_.end()) return false;
    nodes_.erase(it);
    node->ClearAFlag(A_LOCK_TARGET);
    return true;
}

bool Scene::DeleteNode(INode* node) {
    if (!Release(node)) return false;
    INode* parent = node->GetParentNode();
    // Children are rehung before the node goes; those of a top-level node become top-level. Child
    // 0 is taken each time because the list shrinks as children leave.
    while (node->NumberOfChildren() > 0) {
        INode* child = node->GetChildNode(0);
        if (parent)
            parent->AttachChild(child);
        else
            child->Detach();
    }
    node->Detach();
    node->DeleteMe();
    return true;
}

INode* Scene::GetNode(int i) const {
    return i >= 0 && i < NodeCount() ? nodes_[static_cast<std::size_t>(i)] : nullptr;
}

bool Scene::Contains(const INode* node) const {
    return std::find(nodes_.begin(), nodes_.end(), node) != nodes_.end();
}

INode* Scene::FindNode(const wchar_t* name) const {
    if (!name) return nullptr;
    for (INode* n : nodes_)
        if (std::wcscmp(n->GetName(), name) == 0) return n;
    return nullptr;
}

void Scene::Clear() {
    while (!nodes_.empty()) DeleteNode(nodes_.back());
}
