#include "host/refs/Notify.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using scenetest::CaptureScene;
using scenetest::SameTM;
using scenetest::Solid;
using scenetest::Watcher;

class SceneNodesTest : public scenetest::SceneTest {};

// A new node has the default controller at identity and shows its object.
TEST_F(SceneNodesTest, NewNodeShowsItsObjectWithADefaultController) {
    auto* solid = new Solid();
    INode* node = TheScene().CreateNode(solid, L"Box");
    EXPECT_EQ(node->GetObjectRef(), solid);
    EXPECT_EQ(WStr(node->GetName()), L"Box");
    ASSERT_NE(node->GetTMController(), nullptr);
    EXPECT_NE(node->GetTMController()->ChangeParents(0, idTM, idTM, idTM), 0);
    EXPECT_TRUE(SameTM(node->GetNodeTM(0), Matrix3()));
    EXPECT_EQ(TheScene().FindNode(L"Box"), node);
}

// Children are placed at the position asked for, or last.
TEST_F(SceneNodesTest, ChildrenGoWhereTheyAreAttached) {
    INode* parent = MakeNode(nullptr, L"P");
    INode* a = MakeNode(nullptr, L"A");
    INode* b = MakeNode(nullptr, L"B");
    INode* c = MakeNode(nullptr, L"C");
    parent->AttachChild(a);
    parent->AttachChild(b);
    parent->AttachChild(c, 1);
    ASSERT_EQ(parent->NumberOfChildren(), 3);
    EXPECT_EQ(parent->GetChildNode(0), a);
    EXPECT_EQ(parent->GetChildNode(1), c);
    EXPECT_EQ(parent->GetChildNode(2), b);
    parent->AttachChild(a, 99);  // outside the children: last
    EXPECT_EQ(parent->GetChildNode(2), a);
    a->AttachChild(parent);  // a node cannot become its own ancestor
    EXPECT_EQ(parent->GetParentNode(), nullptr);
}

// Deleting a node under the hold takes it out with its references; undo
// puts it back exactly where it stood, redo takes it out again, and the node
// goes for good when its record is discarded.
TEST_F(SceneNodesTest, DeletingUnderTheHoldIsUndoneAndRedone) {
    int destroyed = 0;
    INode* top = MakeNode(new Solid(), L"Top", TransMatrix(Point3(1, 0, 0)));
    INode* middle = MakeNode(new Solid(L"middle", &destroyed), L"Middle", TransMatrix(Point3(0, 2, 0)));
    INode* first = MakeNode(nullptr, L"First");
    INode* leaf1 = MakeNode(nullptr, L"Leaf1");
    INode* leaf2 = MakeNode(nullptr, L"Leaf2");
    top->AttachChild(first);
    top->AttachChild(middle);
    middle->AttachChild(leaf1);
    middle->AttachChild(leaf2);
    const scenetest::SceneState before = CaptureScene();
    Object* object = middle->GetObjectRef();

    theHold.Begin();
    ASSERT_TRUE(TheScene().DeleteNode(middle));
    theHold.Accept(L"Delete");
    EXPECT_FALSE(TheScene().Contains(middle));
    EXPECT_EQ(middle->GetObjectRef(), nullptr);
    EXPECT_FALSE(object->HasDependents());
    EXPECT_EQ(destroyed, 0);  // kept by the undo record
    // The children moved up to the deleted node's parent.
    EXPECT_EQ(leaf1->GetParentNode(), top);
    EXPECT_EQ(leaf2->GetParentNode(), top);
    const scenetest::SceneState after = CaptureScene();

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(CaptureScene(), before);
    EXPECT_EQ(middle->GetObjectRef(), object);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(CaptureScene(), after);
    theHold.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(TheScene().DeleteNode(middle));  // no longer in the scene
}

// Deleting a node tells NOTIFY_SCENE_PRE_DELETED_NODE first, with the node
// still in the scene and showing its object, with or without the hold; a
// node that is not in the scene tells nothing.
TEST_F(SceneNodesTest, DeletingANodeTellsBeforeItGoes) {
    struct Seen {
        std::vector<INode*> nodes;
        std::vector<bool> whole;
        static void Proc(void* param, NotifyInfo* info) {
            auto* seen = static_cast<Seen*>(param);
            auto* node = static_cast<INode*>(info->callParam);
            seen->nodes.push_back(node);
            seen->whole.push_back(TheScene().Contains(node) && node->GetObjectRef() != nullptr);
        }
    } seen;
    RegisterNotification(&Seen::Proc, &seen, NOTIFY_SCENE_PRE_DELETED_NODE);
    INode* held = MakeNode(new Solid(), L"Held");
    INode* gone = MakeNode(new Solid(), L"Gone");
    theHold.Begin();
    ASSERT_TRUE(TheScene().DeleteNode(held));
    theHold.Accept(L"Delete");
    ASSERT_TRUE(TheScene().DeleteNode(gone));
    EXPECT_FALSE(TheScene().DeleteNode(held));
    UnRegisterNotification(&Seen::Proc, &seen, NOTIFY_SCENE_PRE_DELETED_NODE);
    EXPECT_EQ(seen.nodes, (std::vector<INode*>{held, gone}));
    EXPECT_EQ(seen.whole, (std::vector<bool>{true, true}));
}

// Creating a node under the hold is undone (the node leaves the scene with
// its references) and redone; the undone node is freed with its record.
TEST_F(SceneNodesTest, CreatingUnderTheHoldIsUndoneAndRedone) {
    int destroyed = 0;
    MakeNode(nullptr, L"Existing");
    const scenetest::SceneState before = CaptureScene();
    theHold.Begin();
    INode* made = TheScene().CreateNode(new Solid(L"made", &destroyed), L"Made");
    theHold.Accept(L"Create");
    const scenetest::SceneState after = CaptureScene();

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(CaptureScene(), before);
    EXPECT_EQ(made->GetObjectRef(), nullptr);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(CaptureScene(), after);
    ASSERT_TRUE(theHold.Undo());
    theHold.Reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(CaptureScene(), before);
}

// A node the scene deletes for good while a record names it is forgotten by
// that record: undoing afterwards changes nothing and does not crash.
TEST_F(SceneNodesTest, NodeDeletedForGoodIsForgottenByItsRecords) {
    theHold.Begin();
    INode* made = TheScene().CreateNode(new Solid(), L"Made");
    theHold.Accept(L"Create");
    ASSERT_TRUE(TheScene().DeleteNode(made));  // not holding: final
    EXPECT_EQ(TheScene().NodeCount(), 0);
    EXPECT_TRUE(theHold.Undo());
    EXPECT_TRUE(theHold.Redo());
    EXPECT_EQ(TheScene().NodeCount(), 0);
}

// A deletion record names the node's parent and children too: when they are
// deleted for good afterwards, undo brings the node back without them.
TEST_F(SceneNodesTest, NeighboursDeletedForGoodAreForgottenByTheRecord) {
    INode* parent = MakeNode(nullptr, L"Parent");
    INode* node = MakeNode(nullptr, L"Node");
    INode* child = MakeNode(nullptr, L"Child");
    INode* other = MakeNode(nullptr, L"Other");
    parent->AttachChild(node);
    node->AttachChild(child);
    node->AttachChild(other);
    theHold.Begin();
    ASSERT_TRUE(TheScene().DeleteNode(node));
    theHold.Accept(L"Delete");
    ASSERT_TRUE(TheScene().DeleteNode(parent));  // not holding: final
    ASSERT_TRUE(TheScene().DeleteNode(child));
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(theHold.Undo());
        EXPECT_TRUE(TheScene().Contains(node));
        EXPECT_EQ(node->GetParentNode(), nullptr);
        ASSERT_EQ(node->NumberOfChildren(), 1);
        EXPECT_EQ(node->GetChildNode(0), other);
        ASSERT_TRUE(theHold.Redo());
        EXPECT_FALSE(TheScene().Contains(node));
    }
}

// A scene destroyed while records still keep nodes out of it: the records
// forget it, undo changes nothing and the nodes go when the history goes.
TEST_F(SceneNodesTest, RecordsOutliveTheirScene) {
    int destroyed = 0;
    {
        Scene local;
        INode* kept = local.CreateNode(new Solid(L"kept", &destroyed), L"Kept");
        theHold.Begin();
        local.CreateNode(new Solid(L"made", &destroyed), L"Made");
        ASSERT_TRUE(local.DeleteNode(kept));
        theHold.Accept(L"Edit");
    }
    EXPECT_EQ(destroyed, 0);  // the records name both objects
    EXPECT_TRUE(theHold.Undo());
    EXPECT_TRUE(theHold.Redo());
    theHold.Reset();
    EXPECT_EQ(destroyed, 2);
}

// The scene's order by name, read through GetNode.
std::wstring Order(Scene& scene) {
    std::wstring order;
    for (int i = 0; i < scene.NodeCount(); ++i) order += scene.GetNode(i)->GetName();
    return order;
}

// Nodes deleted in any order, each in its own undo entry, come back one by
// one to exactly where they stood, and go again on redo; the order is read
// by index between the steps, and Contains follows.
TEST_F(SceneNodesTest, DeletionsUndoneInAnyOrderKeepTheOrder) {
    std::vector<INode*> nodes;
    for (const wchar_t* name : {L"A", L"B", L"C", L"D", L"E", L"F", L"G", L"H"})
        nodes.push_back(MakeNode(nullptr, name));
    struct Step {
        int node;
        const wchar_t* after;
    };
    const Step steps[] = {{2, L"ABDEFGH"}, {0, L"BDEFGH"}, {7, L"BDEFG"}, {4, L"BDFG"}, {5, L"BDG"}};
    std::vector<std::wstring> orders = {Order(TheScene())};
    for (const Step& s : steps) {
        theHold.Begin();
        ASSERT_TRUE(TheScene().DeleteNode(nodes[static_cast<std::size_t>(s.node)]));
        theHold.Accept(L"Delete");
        EXPECT_EQ(Order(TheScene()), s.after);
        EXPECT_FALSE(TheScene().Contains(nodes[static_cast<std::size_t>(s.node)]));
        orders.push_back(s.after);
    }
    for (std::size_t i = orders.size() - 1; i > 0; --i) {
        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(Order(TheScene()), orders[i - 1]);
    }
    EXPECT_EQ(TheScene().NodeCount(), 8);
    for (INode* node : nodes) EXPECT_TRUE(TheScene().Contains(node));
    for (std::size_t i = 1; i < orders.size(); ++i) {
        ASSERT_TRUE(theHold.Redo());
        EXPECT_EQ(Order(TheScene()), orders[i]);
    }
}

// A node put back after changes that were not recorded returns before the
// nodes that followed it; new and adopted nodes go last, a released one
// leaves the order, and the first node named so is found in that order.
TEST_F(SceneNodesTest, PutBackAmongUnrecordedChanges) {
    INode* a = MakeNode(nullptr, L"A");
    INode* b = MakeNode(nullptr, L"B");
    MakeNode(nullptr, L"C");
    theHold.Begin();
    ASSERT_TRUE(TheScene().DeleteNode(b));
    theHold.Accept(L"Delete");
    ASSERT_TRUE(TheScene().DeleteNode(a));  // not holding: for good
    MakeNode(nullptr, L"D");
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Order(TheScene()), L"BCD");

    INode* released = TheScene().GetNode(1);
    ASSERT_TRUE(TheScene().Release(released));
    EXPECT_FALSE(TheScene().Release(released));
    EXPECT_EQ(Order(TheScene()), L"BD");
    TheScene().Adopt(released);
    TheScene().Adopt(released);  // once only
    EXPECT_EQ(Order(TheScene()), L"BDC");
    MakeNode(nullptr, L"B");
    EXPECT_EQ(TheScene().FindNode(L"B"), b);
    EXPECT_EQ(TheScene().GetNode(4), nullptr);
    EXPECT_EQ(TheScene().GetNode(-1), nullptr);
}

// A changed transform is announced to the dependents of the node and of
// every node below it.
TEST_F(SceneNodesTest, TransformChangeReachesTheNodesBelow) {
    INode* top = MakeNode(nullptr, L"Top");
    INode* child = MakeNode(nullptr, L"Child");
    INode* other = MakeNode(nullptr, L"Other");
    top->AttachChild(child);
    Watcher onTop(top), onChild(child), onOther(other);
    top->SetTMController(new FixedMatrix3Control(TransMatrix(Point3(0, 0, 9))));
    EXPECT_EQ(onTop.Count(REFMSG_CHANGE, PART_TM), 0);  // a new controller is not announced by itself
    top->TransformChanged();
    EXPECT_EQ(onTop.Count(REFMSG_CHANGE, PART_TM), 1);
    EXPECT_EQ(onChild.Count(REFMSG_CHANGE, PART_TM), 1);
    EXPECT_EQ(onOther.Count(REFMSG_CHANGE, PART_TM), 0);
    EXPECT_TRUE(SameTM(child->GetNodeTM(0), TransMatrix(Point3(0, 0, 9))));
}

}  // namespace
