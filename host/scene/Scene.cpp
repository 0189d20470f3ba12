#include "host/scene/Scene.h"

#include "host/refs/Hold.h"
#include "host/refs/Notify.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"

#include <cwchar>
#include <iterator>
#include <utility>

// Undo record of a node entering (creation) or leaving (deletion) the scene.
// It keeps where the node stood so that it comes back to exactly that place.
// It names the node, its parent and its children, so it pins all of them
// and forgets any that is destroyed; it also forgets the scene when the
// scene goes first.
class Scene::NodeRestore : public RestoreObj {
public:
    NodeRestore(Scene* scene, INode* node, bool created)
        : scene_(scene), node_(node), inScene_(!created), slot_(scene->records_.size()) {
        // What can fail comes first: should it, nothing is pinned or listed.
        scene_->records_.reserve(scene_->records_.size() + 1);
        Capture();
        scene_->records_.push_back(this);
        HoldPin(node_);
    }
    ~NodeRestore() override {
        if (scene_) Leave();
        SetPlace(nullptr, {});
        INode* node = node_;
        const bool owned = node && !inScene_;
        HoldUnpin(node);
        // Out of the scene the node belongs to this record; it goes once no
        // other record names it any more.
        if (owned) HoldDeleteWhenFree(node);
    }

    // The state after the change.
    void Done(bool inScene) { inScene_ = inScene; }
    void SceneGone() { scene_ = nullptr; }

    void Restore(int) override { Flip(); }
    void Redo() override { Flip(); }
    WStr Description() override { return WStr(L"Scene node"); }
    void TargetDestroyed(ReferenceTarget* t) override {
        if (t == node_) node_ = nullptr;
        if (t == parent_) parent_ = nullptr;
        for (INode*& child : children_)
            if (t == child) child = nullptr;
    }

private:
    // The node's place: its place in the scene's order, its parent with its
    // position among the parent's children, and its own children.
    void Capture() {
        if (!node_ || !scene_) return;
        scene_->PlaceOf(node_, place_);
        INode* parent = node_->GetParentNode();
        position_ = -1;
        if (parent)
            for (int i = 0; i < parent->NumberOfChildren(); ++i)
                if (parent->GetChildNode(i) == node_) position_ = i;
        std::vector<INode*> children;
        for (int i = 0; i < node_->NumberOfChildren(); ++i) children.push_back(node_->GetChildNode(i));
        SetPlace(parent, std::move(children));
    }

    // Pins the new neighbours before the old ones are let go.
    void SetPlace(INode* parent, std::vector<INode*> children) {
        HoldPin(parent);
        for (INode* child : children) HoldPin(child);
        INode* oldParent = parent_;
        std::vector<INode*> oldChildren = std::move(children_);
        parent_ = parent;
        children_ = std::move(children);
        HoldUnpin(oldParent);
        for (INode* child : oldChildren) HoldUnpin(child);
    }

    // Changes nothing when it throws: what can fail (capturing, room for
    // the children that move) comes before the change.
    void Flip() {
        if (!node_ || !scene_) return;
        if (inScene_) {
            Capture();
            scene_->Unlink(node_);
            inScene_ = false;
            return;
        }
        scene_->PutBack(node_, place_);
        try {
            if (parent_) parent_->ReserveChildren(1);
            node_->ReserveChildren(static_cast<int>(children_.size()));
        } catch (...) {
            scene_->TakeOut(node_);
            throw;
        }
        if (parent_) parent_->AttachChild(node_, position_);
        int position = 0;
        for (INode* child : children_)
            if (child) node_->AttachChild(child, position++);
        inScene_ = true;
    }

    // Takes this record out of the scene's list: the last one moves into
    // its place, so that records going in any order cost the same.
    void Leave() {
        std::vector<NodeRestore*>& records = scene_->records_;
        NodeRestore* last = records.back();
        records[slot_] = last;
        last->slot_ = slot_;
        records.pop_back();
    }

    Scene* scene_;
    INode* node_;
    bool inScene_;
    std::size_t slot_;  // this record's place in the scene's list
    Place place_ = 0;
    INode* parent_ = nullptr;
    int position_ = -1;
    std::vector<INode*> children_;
};

Scene::Scene() = default;

Scene::~Scene() {
    // The scene goes for good: nothing of it can be undone. Records that
    // still keep nodes out of it keep them until they are discarded.
    theHold.Suspend();
    Clear();
    theHold.Resume();
    for (NodeRestore* record : records_) record->SceneGone();
}

// The scene's nodes carry A_LOCK_TARGET: they are the scene's, so a maker
// dropping its last reference to one must not delete it.
INode* Scene::CreateNode(Object* object, const wchar_t* name) {
    auto* node = new INode();
    node->SetAFlag(A_LOCK_TARGET);
    const bool holding = theHold.Holding();
    const int mark = theHold.NumOpenRecords();
    bool appended = false;
    try {
        Append(node);
        appended = true;
        // Put before the references are made, so that undo drops them first.
        if (holding) {
            theHold.Reserve();
            auto* record = new NodeRestore(this, node, true);
            record->Done(true);
            theHold.Put(record);  // room made: cannot fail
        }
        if (name) node->SetName(name);
        Control* control = NewDefaultMatrix3Controller();
        try {
            node->SetTMController(control);
        } catch (...) {
            control->DeleteThis();  // never referenced
            throw;
        }
        // Last: once the node refers to object nothing more can fail, so a
        // failure leaves object the caller's.
        if (object) node->SetObjectRef(object);
    } catch (...) {
        // Nothing of the node stays. Its own records (when holding) take it
        // out again and free it with the controller.
        if (holding && theHold.NumOpenRecords() > mark) {
            theHold.RestoreTo(mark);
        } else {
            if (appended) TakeOut(node);
            node->ClearAFlag(A_LOCK_TARGET);
            node->DeleteMe();
        }
        throw;
    }
    return node;
}

void Scene::Adopt(INode* node) {
    if (!node || Contains(node)) return;
    node->SetAFlag(A_LOCK_TARGET);
    Append(node);
}

void Scene::Append(INode* node) {
    ++version_;
    const auto at = order_.emplace_hint(order_.end(), nextPlace_, node);
    try {
        bool inserted = false;
        places_.Insert(node, at, inserted);
        if (byIndexValid_) byIndex_.push_back(node);
    } catch (...) {
        places_.Erase(node);
        order_.erase(at);
        byIndexValid_ = false;
        throw;
    }
    ++nextPlace_;
}

void Scene::PutBack(INode* node, Place place) {
    if (Contains(node)) return;
    ++version_;
    // A place is never given twice; should it be taken all the same, the
    // node goes last rather than nowhere.
    auto [at, placed] = order_.emplace(place, node);
    if (!placed) at = order_.emplace_hint(order_.end(), nextPlace_++, node);
    try {
        bool inserted = false;
        places_.Insert(node, at, inserted);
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
    const Order::iterator* found = places_.Find(node);
    if (!found) return false;
    ++version_;
    const Order::iterator at = *found;
    const bool last = std::next(at) == order_.end();
    order_.erase(at);
    places_.Erase(node);
    if (byIndexValid_ && last)
        byIndex_.pop_back();
    else
        byIndexValid_ = false;
    return true;
}

bool Scene::PlaceOf(const INode* node, Place& place) const {
    const Order::iterator* found = places_.Find(node);
    if (!found) return false;
    place = (*found)->first;
    return true;
}

bool Scene::Release(INode* node) {
    if (!TakeOut(node)) return false;
    node->ClearAFlag(A_LOCK_TARGET);
    return true;
}

void Scene::Unlink(INode* node) {
    INode* parent = node->GetParentNode();
    // Room for the children that move up, before anything changes.
    if (parent && Contains(node)) parent->ReserveChildren(node->NumberOfChildren());
    if (!TakeOut(node)) return;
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
    // Told first, while the node still shows what it showed: an editor of
    // its object lets go of it now.
    BroadcastNotification(NOTIFY_SCENE_PRE_DELETED_NODE, node);
    if (!theHold.Holding()) {
        Unlink(node);
        node->DeleteMe();
        return true;
    }
    // Put before the references are dropped, so that undo brings them back
    // first. Room for the record first: once the node is out, nothing of
    // that may fail.
    theHold.Reserve();
    auto* record = new NodeRestore(this, node, false);
    try {
        Unlink(node);
    } catch (...) {
        delete record;  // the node is still in the scene: the record frees nothing
        throw;
    }
    record->Done(false);
    const int mark = theHold.NumOpenRecords();
    theHold.Put(record);
    try {
        node->DeleteAllRefsFromMe();
    } catch (...) {
        theHold.RestoreTo(mark);  // the node and the references dropped so far come back
        throw;
    }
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

bool Scene::Contains(const INode* node) const { return places_.Find(node) != nullptr; }

INode* Scene::FindNode(const wchar_t* name) const {
    if (!name) return nullptr;
    for (const auto& entry : order_)
        if (std::wcscmp(entry.second->GetName(), name) == 0) return entry.second;
    return nullptr;
}

void Scene::Clear() {
    // Outside a hold every node goes for good: taken apart first, no node
    // has children to move up, so deleting them allocates nothing here.
    if (!theHold.Holding())
        for (const auto& entry : order_) entry.second->Detach();
    while (!order_.empty()) DeleteNode(std::prev(order_.end())->second);
}

void Scene::SwapNodes(Scene& other) noexcept {
    std::swap(order_, other.order_);
    places_.Swap(other.places_);
    std::swap(nextPlace_, other.nextPlace_);
    std::swap(byIndex_, other.byIndex_);
    std::swap(byIndexValid_, other.byIndexValid_);
    // Both scenes hold other nodes now: what was built from them is stale.
    ++version_;
    ++other.version_;
}
