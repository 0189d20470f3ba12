#include "host/scene/Scene.h"

#include "host/scene/Control.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"

#include <cwchar>
#include <iterator>

// Undo record of a node entering (creation) or leaving (deletion) the scene.
// It keeps where the node stood so that it comes back to exactly that place.
class Scene::NodeRestore : public RestoreObj {
public:
    NodeRestore(Scene* scene, INode* node, bool created) : scene_(scene), node_(node), inScene_(!created) {
        HoldPin(node_);
        Capture();
    }
    ~NodeRestore() override {
        INode* node = node_;
        HoldUnpin(node);
        // Out of the scene the node belongs to this record.
        if (node && !inScene_) node->DeleteMe();
    }

    // The state after the change.
    void Done(bool inScene) { inScene_ = inScene; }

    void Restore(int) override { Flip(); }
    void Redo() override { Flip(); }
    WStr Description() override { return WStr(L"Scene node"); }
    void TargetDestroyed(ReferenceTarget* t) override {
        if (t == node_) node_ = nullptr;
    }

private:
    // The node's place: its place in the scene's order, its parent with its
    // position among the parent's children, and its own children.
    void Capture() {
        if (!node_) return;
        scene_->PlaceOf(node_, place_);
        parent_ = node_->GetParentNode();
        position_ = -1;
        if (parent_)
            for (int i = 0; i < parent_->NumberOfChildren(); ++i)
                if (parent_->GetChildNode(i) == node_) position_ = i;
        children_.clear();
        for (int i = 0; i < node_->NumberOfChildren(); ++i) children_.push_back(node_->GetChildNode(i));
    }

    void Flip() {
        if (!node_) return;
        if (inScene_) {
            Capture();
            scene_->Unlink(node_);
            inScene_ = false;
            return;
        }
        scene_->PutBack(node_, place_);
        if (parent_) parent_->AttachChild(node_, position_);
        for (std::size_t i = 0; i < children_.size(); ++i) node_->AttachChild(children_[i], static_cast<int>(i));
        inScene_ = true;
    }

    Scene* scene_;
    INode* node_;
    bool inScene_;
    Place place_ = 0;
    INode* parent_ = nullptr;
    int position_ = -1;
    std::vector<INode*> children_;
};

Scene::Scene() = default;

Scene::~Scene() {
    // The scene goes for good: nothing of it can be undone.
    theHold.Suspend();
    Clear();
    theHold.Resume();
}

// The scene's nodes carry A_LOCK_TARGET: they are the scene's, so a maker
// dropping its last reference to one must not delete it.
INode* Scene::CreateNode(Object* object, const wchar_t* name) {
    auto* node = new INode();
    node->SetAFlag(A_LOCK_TARGET);
    Append(node);
    // Put before the references are made, so that undo drops them first.
    if (theHold.Holding()) {
        auto* record = new NodeRestore(this, node, true);
        record->Done(true);
        theHold.Put(record);
    }
    node->SetTMController(NewDefaultMatrix3Controller());
    if (object) node->SetObjectRef(object);
    if (name) node->SetName(name);
    return node;
}

void Scene::Adopt(INode* node) {
    if (!node || Contains(node)) return;
    node->SetAFlag(A_LOCK_TARGET);
    Append(node);
}

void Scene::Append(INode* node) {
    const auto at = order_.emplace_hint(order_.end(), nextPlace_, node);
    try {
        places_.emplace(node, at);
        if (byIndexValid_) byIndex_.push_back(node);
    } catch (...) {
        places_.erase(node);
        order_.erase(at);
        byIndexValid_ = false;
        throw;
    }
    ++nextPlace_;
}

void Scene::PutBack(INode* node, Place place) {
    if (Contains(node)) return;
    // A place is never given twice; should it be taken all the same, the
    // node goes last rather than nowhere.
    auto [at, placed] = order_.emplace(place, node);
    if (!placed) at = order_.emplace_hint(order_.end(), nextPlace_++, node);
    try {
        places_.emplace(node, at);
    } catch (...) {
        order_.erase(at);
        throw;
    }
    if (byIndexValid_ && std::next(at) == order_.end())
        byIndex_.push_back(node);
    else
        byIndexValid_ = false;
}

bool Scene::TakeOut(const INode* node) {
    const auto found = places_.find(node);
    if (found == places_.end()) return false;
    const bool last = std::next(found->second) == order_.end();
    order_.erase(found->second);
    places_.erase(found);
    if (byIndexValid_ && last)
        byIndex_.pop_back();
    else
        byIndexValid_ = false;
    return true;
}

bool Scene::PlaceOf(const INode* node, Place& place) const {
    const auto found = places_.find(node);
    if (found == places_.end()) return false;
    place = found->second->first;
    return true;
}

bool Scene::Release(INode* node) {
    if (!TakeOut(node)) return false;
    node->ClearAFlag(A_LOCK_TARGET);
    return true;
}

void Scene::Unlink(INode* node) {
    if (!TakeOut(node)) return;
    INode* parent = node->GetParentNode();
    while (node->NumberOfChildren() > 0) {
        INode* child = node->GetChildNode(0);
        if (parent)
            parent->AttachChild(child);
        else
            child->Detach();
    }
    node->Detach();
}

bool Scene::DeleteNode(INode* node) {
    if (!node || !Contains(node)) return false;
    if (!theHold.Holding()) {
        Unlink(node);
        node->DeleteMe();
        return true;
    }
    // Put before the references are dropped, so that undo brings them back first.
    auto* record = new NodeRestore(this, node, false);
    Unlink(node);
    record->Done(false);
    theHold.Put(record);
    node->DeleteAllRefsFromMe();
    return true;
}

INode* Scene::GetNode(int i) const {
    if (i < 0 || i >= NodeCount()) return nullptr;
    if (!byIndexValid_) {
        byIndex_.clear();
        byIndex_.reserve(order_.size());
        for (const auto& entry : order_) byIndex_.push_back(entry.second);
        byIndexValid_ = true;
    }
    return byIndex_[static_cast<std::size_t>(i)];
}

bool Scene::Contains(const INode* node) const { return places_.count(node) > 0; }

INode* Scene::FindNode(const wchar_t* name) const {
    if (!name) return nullptr;
    for (const auto& entry : order_)
        if (std::wcscmp(entry.second->GetName(), name) == 0) return entry.second;
    return nullptr;
}

void Scene::Clear() {
    while (!order_.empty()) DeleteNode(std::prev(order_.end())->second);
}
