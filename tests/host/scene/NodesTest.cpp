#include "host/app/CoreInterface.h"
#include "host/foundation/HeapOperators.h"
#include "host/objects/Object.h"
#include "host/refs/ClassDesc.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"

#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using hosttest::TestMaker;

constexpr float kHalfPi = 1.57079632679f;

// A transform controller with a chosen value and validity, and one slot that may refer to anything.
class TestControl : public Control {
public:
    explicit TestControl(const Matrix3& tm, Interval validity = FOREVER) : tm_(tm), validity_(validity) {}
    void GetValue(TimeValue, void* val, Interval& valid, GetSetMethod method) override {
        Matrix3& m = *static_cast<Matrix3*>(val);
        m = method == CTRL_RELATIVE ? tm_ * m : tm_;
        valid &= validity_;
    }
    void SetValue(TimeValue, void*, int, GetSetMethod) override {}
    int NumRefs() override { return 1; }
    ReferenceTarget* GetReference(int i) override { return i == 0 ? slot_ : nullptr; }

protected:
    void SetReference(int i, RefTargetHandle target) override {
        if (i == 0) slot_ = target;
    }

private:
    Matrix3 tm_;
    Interval validity_;
    ReferenceTarget* slot_ = nullptr;
};

class NodesTest : public hosttest::LeakCheckedTest {};

// ---- Node references -------------------------------------------------------------------

// The controller is reference 0 and the object reference 1; both go with the node, and a deleted one is let go.
TEST_F(NodesTest, ControllerAndObjectReferences) {
    auto* node = new INode();
    auto* control = new FixedMatrix3Control();
    auto* object = new GeomObject();
    EXPECT_EQ(node->NumRefs(), 2);
    EXPECT_TRUE(node->SetTMController(control));
    node->SetObjectRef(object);
    EXPECT_EQ(node->GetReference(0), control);
    EXPECT_EQ(node->GetReference(1), object);
    EXPECT_EQ(node->GetTMController(), control);
    EXPECT_EQ(node->GetObjectRef(), object);
    EXPECT_EQ(object->Dependents(), std::vector<ReferenceMaker*>{node});

    object->DeleteMe();
    EXPECT_EQ(node->GetObjectRef(), nullptr);
    EXPECT_EQ(node->LinkCount(object), 0);
    node->DeleteMe();  // takes the controller along; the fixture checks
}

// A controller that would make the node depend on itself is refused and the old one stays.
TEST_F(NodesTest, ControllerLoopRefused) {
    auto* node = new INode();
    auto* first = new FixedMatrix3Control();
    node->SetTMController(first);
    auto* loopy = new TestControl(Matrix3());
    TestMaker holdsLoopy;
    holdsLoopy.ReplaceReference(0, loopy);
    loopy->ReplaceReference(0, node);

    EXPECT_FALSE(node->SetTMController(loopy));
    EXPECT_EQ(node->GetTMController(), first);
    EXPECT_EQ(first->Dependents(), std::vector<ReferenceMaker*>{node});
    loopy->ReplaceReference(0, nullptr, 0);  // hands the node back
    node->DeleteMe();
}

// A node destroyed while holding releases its references at once and leaves no undo record.
TEST_F(NodesTest, NodeDeletedWhileHoldingRecordsNothing) {
    auto* node = new INode();
    node->SetTMController(new FixedMatrix3Control());
    node->SetObjectRef(new GeomObject());
    theHold.Begin();
    delete node;
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
    EXPECT_EQ(TavloHeap::LiveBlocks(), blocks);
    theHold.Accept(L"delete");
}

// ---- Hierarchy -------------------------------------------------------------------------

// Attaching moves a node under its new parent; loops, self and null are refused; a bad child index answers null.
TEST_F(NodesTest, Hierarchy) {
    Scene scene;
    INode* root = scene.CreateNode(nullptr, L"root");
    INode* a = scene.CreateNode(nullptr, L"a");
    INode* b = scene.CreateNode(nullptr, L"b");

    root->AttachChild(a);
    a->AttachChild(b);
    EXPECT_EQ(b->GetParentNode(), a);
    EXPECT_EQ(root->NumberOfChildren(), 1);
    EXPECT_EQ(root->GetChildNode(0), a);
    for (int bad : {-1, 1}) EXPECT_EQ(root->GetChildNode(bad), nullptr);

    b->AttachChild(root);  // root above b: a loop
    b->AttachChild(b);
    b->AttachChild(nullptr);
    EXPECT_EQ(root->GetParentNode(), nullptr);
    EXPECT_EQ(b->NumberOfChildren(), 0);

    root->AttachChild(b);  // moves from a to root
    EXPECT_EQ(b->GetParentNode(), root);
    EXPECT_EQ(a->NumberOfChildren(), 0);
    EXPECT_EQ(root->NumberOfChildren(), 2);

    b->Detach();
    EXPECT_EQ(b->GetParentNode(), nullptr);
    EXPECT_EQ(root->NumberOfChildren(), 1);
    b->Detach();  // already at the top
}

// A destroyed node leaves the hierarchy: its parent forgets it and its children come to the top.
TEST_F(NodesTest, DestroyedNodeLeavesHierarchy) {
    auto* parent = new INode();
    auto* middle = new INode();
    auto* child = new INode();
    parent->AttachChild(middle);
    middle->AttachChild(child);
    middle->DeleteMe();
    EXPECT_EQ(parent->NumberOfChildren(), 0);
    EXPECT_EQ(child->GetParentNode(), nullptr);
    parent->DeleteMe();
    child->DeleteMe();
}

// ---- Transforms ------------------------------------------------------------------------

// The node transform is the controller's value then the parent's; the object transform puts the offset first.
TEST_F(NodesTest, NodeAndObjectTransforms) {
    const Matrix3 parentTM = TransMatrix(Point3(10, 0, 0));
    const Matrix3 childTM = RotateZMatrix(kHalfPi);
    const Matrix3 offset = TransMatrix(Point3(1, 0, 0));
    auto* parent = new INode();
    auto* child = new INode();
    parent->SetTMController(new TestControl(parentTM, Interval(0, 100)));
    child->SetTMController(new TestControl(childTM, Interval(50, 200)));
    parent->AttachChild(child);
    child->SetObjOffsetTM(offset);
    EXPECT_EQ(child->GetObjOffsetTM(), offset);

    Interval valid = FOREVER;
    const Matrix3 nodeTM = child->GetNodeTM(0, &valid);
    EXPECT_TRUE(nodeTM.Equals(childTM * parentTM));
    EXPECT_EQ(valid, Interval(50, 100));  // narrowed by both controllers

    // The offset point (1,0,0) turns to (0,1,0), then moves to (10,1,0).
    EXPECT_TRUE((Point3() * child->GetObjectTM(0)).Equals(Point3(10, 1, 0)));
    EXPECT_TRUE(child->GetObjTMAfterWSM(0).Equals(child->GetObjectTM(0)));

    auto* bare = new INode();  // no controller: identity
    EXPECT_TRUE(bare->GetNodeTM(0).IsIdentity());
    bare->DeleteMe();
    child->DeleteMe();
    parent->DeleteMe();
}

// A transformed node applies its extra transform before the node's own and answers the node's state.
TEST_F(NodesTest, TransformedNodeStandsForNode) {
    auto* node = new INode();
    auto* object = new GeomObject();
    node->SetTMController(new TestControl(TransMatrix(Point3(0, 0, 5)), Interval(0, 10)));
    node->SetObjectRef(object);
    node->SetSelected(true);
    node->SetWireColor(0x00FF0000);

    const Matrix3 extra = RotateZMatrix(kHalfPi);
    INodeTransformed* outer = CreateINodeTransformed(node, TransMatrix(Point3(1, 0, 0)));
    INodeTransformed* inner = CreateINodeTransformed(outer, extra);
    Interval valid = FOREVER;
    EXPECT_TRUE(outer->GetObjectTM(0, &valid).Equals(TransMatrix(Point3(1, 0, 5))));
    EXPECT_EQ(valid, Interval(0, 10));
    // (1,0,0) turns to (0,1,0), then takes the outer move and the node's own.
    EXPECT_TRUE((Point3(1, 0, 0) * inner->GetObjectTM(0)).Equals(Point3(1, 1, 5)));
    EXPECT_TRUE(inner->GetObjTMAfterWSM(0).Equals(inner->GetObjectTM(0)));
    for (INode* stand : {static_cast<INode*>(outer), static_cast<INode*>(inner)}) {
        EXPECT_EQ(stand->GetObjectRef(), object);
        EXPECT_TRUE(stand->Selected());
        EXPECT_EQ(stand->GetWireColor(), 0x00FF0000u);
    }

    INodeTransformed* lone = CreateINodeTransformed(nullptr, extra);
    EXPECT_EQ(lone->GetObjectRef(), nullptr);
    EXPECT_FALSE(lone->Selected());
    EXPECT_EQ(lone->GetObjectTM(0), extra);
    EXPECT_EQ(lone->GetWireColor(), INode().GetWireColor());

    DeleteINodeTransformed(lone);
    DeleteINodeTransformed(inner);
    DeleteINodeTransformed(outer);
    node->DeleteMe();
}

// ---- Scene -----------------------------------------------------------------------------

// The scene makes nodes with a controller, finds them by name and deletes them with what only they referred to.
TEST_F(NodesTest, SceneOwnsItsNodes) {
    {
        Scene scene;
        auto* object = new GeomObject();
        INode* box = scene.CreateNode(object, L"Box01");
        INode* plain = scene.CreateNode();
        EXPECT_EQ(scene.NodeCount(), 2);
        EXPECT_EQ(scene.GetNode(0), box);
        for (int bad : {-1, 2}) EXPECT_EQ(scene.GetNode(bad), nullptr);
        EXPECT_EQ(box->GetObjectRef(), object);
        ASSERT_NE(box->GetTMController(), nullptr);
        EXPECT_TRUE(box->GetNodeTM(0).IsIdentity());
        EXPECT_EQ(scene.FindNode(L"Box01"), box);
        EXPECT_EQ(scene.FindNode(L"Box02"), nullptr);
        EXPECT_EQ(scene.FindNode(nullptr), nullptr);
        EXPECT_TRUE(scene.Contains(plain));

        EXPECT_TRUE(scene.DeleteNode(box));
        EXPECT_FALSE(scene.Contains(box));
        EXPECT_FALSE(scene.DeleteNode(box));
        EXPECT_FALSE(scene.DeleteNode(nullptr));
        EXPECT_EQ(scene.NodeCount(), 1);
    }  // the scene deletes the rest; the fixture checks
}

// Deleting a node moves its children up to its parent, or to the top.
TEST_F(NodesTest, DeletedNodeChildrenMoveUp) {
    Scene scene;
    INode* top = scene.CreateNode();
    INode* middle = scene.CreateNode();
    INode* c1 = scene.CreateNode();
    INode* c2 = scene.CreateNode();
    top->AttachChild(middle);
    middle->AttachChild(c1);
    middle->AttachChild(c2);

    scene.DeleteNode(middle);
    EXPECT_EQ(c1->GetParentNode(), top);
    EXPECT_EQ(c2->GetParentNode(), top);
    EXPECT_EQ(top->NumberOfChildren(), 2);

    scene.DeleteNode(top);
    EXPECT_EQ(c1->GetParentNode(), nullptr);
    EXPECT_EQ(c2->GetParentNode(), nullptr);
    EXPECT_EQ(scene.NodeCount(), 2);
}

// A node given to the scene is the scene's; a released one is the caller's again.
TEST_F(NodesTest, AdoptAndRelease) {
    Scene scene;
    auto* made = new INode();
    scene.Adopt(made);
    scene.Adopt(made);
    scene.Adopt(nullptr);
    EXPECT_EQ(scene.NodeCount(), 1);

    INode* mine = scene.CreateNode();
    EXPECT_TRUE(scene.Release(mine));
    EXPECT_FALSE(scene.Release(mine));
    EXPECT_EQ(scene.NodeCount(), 1);
    mine->DeleteMe();
    scene.Clear();
    EXPECT_EQ(scene.NodeCount(), 0);
}

// A scene node whose last reference is dropped stays the scene's: it is not deleted under it.
TEST_F(NodesTest, ReferencedSceneNodeStaysWithScene) {
    Scene scene;
    INode* node = scene.CreateNode(nullptr, L"watched");
    {
        TestMaker watcher;
        watcher.ReplaceReference(0, node);
        watcher.DeleteReference(0);
        watcher.ReplaceReference(0, node);
    }  // the watcher goes, dropping its reference
    ASSERT_EQ(scene.FindNode(L"watched"), node);
    EXPECT_FALSE(node->HasDependents());

    // Deleted by the scene, a node still tells those that refer to it.
    TestMaker watcher;
    watcher.ReplaceReference(0, node);
    scene.DeleteNode(node);
    EXPECT_EQ(watcher.GetReference(0), nullptr);
    EXPECT_EQ(watcher.Count(REFMSG_TARGET_DELETED), 1);

    // A released node can be handed to references like any other target.
    INode* released = scene.CreateNode();
    scene.Release(released);
    watcher.ReplaceReference(0, released);
    watcher.DeleteReference(0);
    EXPECT_EQ(scene.NodeCount(), 0);
}

// ---- Class directory ---------------------------------------------------------------------

class TestDesc : public ClassDesc {
public:
    TestDesc(SClass_ID sclass, Class_ID id, const wchar_t* name) : sclass_(sclass), id_(id), name_(name) {}
    void* Create(BOOL) override { return new GeomObject(); }
    const wchar_t* ClassName() override { return name_; }
    SClass_ID SuperClassID() override { return sclass_; }
    Class_ID ClassID() override { return id_; }

private:
    SClass_ID sclass_;
    Class_ID id_;
    const wchar_t* name_;
};

// Descriptors are found by super class and class; a second one for the same identifiers replaces the first.
TEST_F(NodesTest, ClassDirectory) {
    ClassDirectory& dir = ClassDirectory::Get();
    EXPECT_EQ(&ClassDirectory::Get(), &dir);
    const int before = dir.Count();
    TestDesc first(GEOMOBJECT_CLASS_ID, Class_ID(0x7e57, 1), L"first");
    TestDesc second(GEOMOBJECT_CLASS_ID, Class_ID(0x7e57, 1), L"second");
    TestDesc otherKind(SHAPE_CLASS_ID, Class_ID(0x7e57, 1), L"shape");

    dir.Register(&first);
    dir.Register(&otherKind);
    dir.Register(nullptr);
    EXPECT_EQ(dir.Count(), before + 2);
    EXPECT_EQ(dir.Find(GEOMOBJECT_CLASS_ID, Class_ID(0x7e57, 1)), &first);
    EXPECT_EQ(dir.Find(SHAPE_CLASS_ID, Class_ID(0x7e57, 1)), &otherKind);
    EXPECT_EQ(dir.Find(GEOMOBJECT_CLASS_ID, Class_ID(0x7e57, 2)), nullptr);
    EXPECT_STREQ(first.Category(), L"");

    dir.Register(&second);
    EXPECT_EQ(dir.Count(), before + 2);
    EXPECT_EQ(dir.Find(GEOMOBJECT_CLASS_ID, Class_ID(0x7e57, 1)), &second);

    auto* made = static_cast<Object*>(dir.Find(GEOMOBJECT_CLASS_ID, Class_ID(0x7e57, 1))->Create());
    EXPECT_EQ(made->SuperClassID(), GEOMOBJECT_CLASS_ID);
    made->DeleteThis();

    dir.Unregister(&first);  // already replaced: nothing to do
    EXPECT_EQ(dir.Count(), before + 2);
    dir.Unregister(&second);
    dir.Unregister(&otherKind);
    EXPECT_EQ(dir.Count(), before);
    EXPECT_EQ(dir.Find(GEOMOBJECT_CLASS_ID, Class_ID(0x7e57, 1)), nullptr);
}

// ---- Core interface ------------------------------------------------------------------------

// The core interface keeps the time and the end-result switch, counts redraws and owns its scene.
TEST_F(NodesTest, CoreInterface) {
    EXPECT_EQ(GetCOREInterface(), GetCOREInterface());
    {
        Interface core;
        EXPECT_EQ(core.GetTime(), 0);
        core.SetTime(4800);
        EXPECT_EQ(core.GetTime(), 4800);
        EXPECT_TRUE(core.IsEndResultShown());
        core.SetEndResultShown(0);
        EXPECT_FALSE(core.IsEndResultShown());

        core.RedrawViews(0, 0x3);
        core.RedrawViews(0);
        EXPECT_EQ(core.RedrawCount(), 2);
        EXPECT_EQ(core.LastRedrawFlags(), 0u);

        core.GetScene().CreateNode(new GeomObject(), L"in the core scene");
        EXPECT_EQ(&core.GetScene(), &core.GetScene());
    }  // its scene goes with it; the fixture checks
}

}  // namespace
