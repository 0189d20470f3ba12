// The viewport materials of scene nodes: what the viewport shades a node's
// object with, one per material ID. A node has none until it is given some.
//
// The table refers to each node it holds materials for, without owning it
// (it never drops a node with delete intent), so a node's entry goes away
// with the node. A transformed node answers the materials of the node it
// stands for. Changes to the table are not undoable.
#pragma once

#include "host/graphics/Material.h"
#include "host/refs/Reference.h"

#include <vector>

class INode;

class HOST_API NodeMaterials : public ReferenceMaker {
public:
    // The one table of the process.
    static NodeMaterials& Table();

    // Gives node its materials; an empty list takes them away. Nothing
    // happens for a null node.
    void Set(INode* node, const std::vector<Material>& mtls);
    // The number of node's materials: 0 for a node without any, or null.
    int Count(INode* node);
    // node's materials (Count of them), or null when it has none.
    const Material* Get(INode* node);

    int NumRefs() override;
    ReferenceTarget* GetReference(int i) override;
    RefResult NotifyRefChanged(const Interval& changeInt, RefTargetHandle hTarget, PartID& partID, RefMessage message,
                               BOOL propagate) override;

protected:
    // Slot i is entry i; a null target drops the entry, a slot one past the
    // end adds one.
    void SetReference(int i, RefTargetHandle target) override;

private:
    NodeMaterials();
    ~NodeMaterials() override;

    struct Entry {
        INode* node;
        std::vector<Material> mtls;
    };
    int Find(INode* node) const;

    std::vector<Entry> entries_;
};

// Shorthands for the table's answers.
HOST_API int NumNodeMtls(INode* node);
HOST_API const Material* GetNodeMtls(INode* node);
