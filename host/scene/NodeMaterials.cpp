#include "host/scene/NodeMaterials.h"

#include "host/refs/HoldSuspension.h"
#include "host/scene/INode.h"

namespace {
INode* Actual(INode* node) { return node ? node->GetActualINode() : nullptr; }
}  // namespace

NodeMaterials& NodeMaterials::Table() {
    static NodeMaterials table;
    return table;
}

NodeMaterials::NodeMaterials() = default;

NodeMaterials::~NodeMaterials() {
    // Let go of the nodes without delete intent: they belong to their scenes.
    HoldSuspension suspended;  // the table's own links are bookkeeping, never undone
    while (!entries_.empty()) ReplaceReference(static_cast<int>(entries_.size()) - 1, nullptr, 0);
}

int NodeMaterials::Find(INode* node) const {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].node == node) return static_cast<int>(i);
    return -1;
}

void NodeMaterials::Set(INode* node, const std::vector<Material>& mtls) {
    node = Actual(node);
    if (!node) return;
    int i = Find(node);
    HoldSuspension suspended;  // the table's own links are bookkeeping, never undone
    if (mtls.empty()) {
        if (i >= 0) ReplaceReference(i, nullptr, 0);
        return;
    }
    if (i < 0) {
        i = static_cast<int>(entries_.size());
        if (ReplaceReference(i, node, 0) != REF_SUCCEED) return;
    }
    entries_[static_cast<std::size_t>(i)].mtls = mtls;
}

int NodeMaterials::Count(INode* node) {
    const int i = Find(Actual(node));
    return i < 0 ? 0 : static_cast<int>(entries_[static_cast<std::size_t>(i)].mtls.size());
}

const Material* NodeMaterials::Get(INode* node) {
    const int i = Find(Actual(node));
    return i < 0 ? nullptr : entries_[static_cast<std::size_t>(i)].mtls.data();
}

int NodeMaterials::NumRefs() { return static_cast<int>(entries_.size()); }

ReferenceTarget* NodeMaterials::GetReference(int i) {
    return i >= 0 && i < NumRefs() ? entries_[static_cast<std::size_t>(i)].node : nullptr;
}

void NodeMaterials::SetReference(int i, RefTargetHandle target) {
    if (i < 0 || i > NumRefs()) return;
    const auto at = static_cast<std::size_t>(i);
    auto* node = dynamic_cast<INode*>(target);
    if (!node) {
        if (at < entries_.size()) entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (at == entries_.size()) {
        entries_.push_back(Entry{node, {}});
    } else {
        entries_[at].node = node;
    }
}

// A deleted node's slot is cleared by the host (SetReference with null),
// which drops its entry; nothing else needs doing here.
RefResult NodeMaterials::NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage, BOOL) {
    return REF_DONTCARE;
}

int NumNodeMtls(INode* node) { return NodeMaterials::Table().Count(node); }
const Material* GetNodeMtls(INode* node) { return NodeMaterials::Table().Get(node); }
