/*
 * Checks the table that gives a scene node its list of materials. Set stores or replaces a list,
 * an empty list removes the entry, and NumNodeMtls and GetNodeMtls read it back. Table() is shared
 * by all tests while each fixture has its own scene, so it matters that an entry disappears with
 * its node.
 */
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/NodeMaterials.h"
#include "host/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

Material Diffuse(float r, float g, float b) {
    Material m;
    m.Kd = Point3(r, g, b);
    return m;
}

class NodeMaterialsTest : public ::testing::Test {
protected:
    // This body runs before the scene member is destroyed, so the hold is emptied while the nodes
    // still exist.
    ~NodeMaterialsTest() override { theHold.Reset(); }
    Scene scene;
};

TEST_F(NodeMaterialsTest, GivesANodeItsMaterials) {
    INode* node = scene.CreateNode();
    EXPECT_EQ(NumNodeMtls(node), 0);
    EXPECT_EQ(GetNodeMtls(node), nullptr);
    EXPECT_EQ(NumNodeMtls(nullptr), 0);

    NodeMaterials::Table().Set(node, {Diffuse(1, 0, 0), Diffuse(0, 1, 0)});
    ASSERT_EQ(NumNodeMtls(node), 2);
    EXPECT_EQ(GetNodeMtls(node)[1].Kd, Point3(0, 1, 0));

    // A transformed node answers for the node it stands for.
    INodeTransformed* stand = CreateINodeTransformed(node, TransMatrix(Point3(1, 0, 0)));
    EXPECT_EQ(NumNodeMtls(stand), 2);
    EXPECT_EQ(GetNodeMtls(stand), GetNodeMtls(node));
    DeleteINodeTransformed(stand);

    NodeMaterials::Table().Set(node, {Diffuse(0, 0, 1)});
    EXPECT_EQ(NumNodeMtls(node), 1);
    NodeMaterials::Table().Set(node, {});
    EXPECT_EQ(NumNodeMtls(node), 0);
    // The table no longer refers to the node.
    EXPECT_FALSE(node->HasDependents());
}

TEST_F(NodeMaterialsTest, AnEntryGoesWithItsNode) {
    INode* kept = scene.CreateNode();
    INode* gone = scene.CreateNode();
    NodeMaterials::Table().Set(gone, {Diffuse(1, 0, 0)});
    NodeMaterials::Table().Set(kept, {Diffuse(0, 1, 0), Diffuse(0, 0, 1)});
    // Taken after both entries are set, so the test needs only the drop by one and not the table's
    // absolute count.
    const int refs = NodeMaterials::Table().NumRefs();

    ASSERT_TRUE(scene.DeleteNode(gone));
    EXPECT_EQ(NodeMaterials::Table().NumRefs(), refs - 1);
    EXPECT_EQ(NumNodeMtls(kept), 2);
    EXPECT_EQ(GetNodeMtls(kept)[0].Kd, Point3(0, 1, 0));

    // The table never deletes a node: the scene still owns it.
    NodeMaterials::Table().Set(kept, {});
    EXPECT_TRUE(scene.Contains(kept));
}

TEST_F(NodeMaterialsTest, ChangesAreNotUndoable) {
    INode* node = scene.CreateNode();
    theHold.Begin();
    NodeMaterials::Table().Set(node, {Diffuse(1, 0, 0)});
    // Counted while the hold is still open, where a record made by Set would show; accepting with
    // no records then adds no undo entry.
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
    NodeMaterials::Table().Set(node, {});
    theHold.Accept(L"Nothing");
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
}

}  // namespace
