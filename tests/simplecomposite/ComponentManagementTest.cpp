#include "component/ComponentIterator.h"
#include "host/refs/RemapDir.h"
#include "host/scene/DefaultMatrix3Control.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/SetXFormPacket.h"
#include "leaf/SimpleLeaf.h"
#include "refarray/IRefArray.h"
#include "support/CompositeFixtures.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using scenetest::Capture;
using scenetest::CaptureScene;
using scenetest::CompositeState;
using scenetest::EditableComposite;
using scenetest::Pipeline;
using scenetest::SameTM;
using scenetest::SceneState;
using scenetest::Solid;
using scenetest::Watcher;

constexpr float kQuarter = 1.57079632679f;

// Looks at the composite's components whenever the composite announces a change.
class LockProbe : public scenetest::OneSlot<ReferenceMaker> {
public:
    explicit LockProbe(SimpleComposite* composite) : composite_(composite) { ReplaceReference(0, composite, 0); }
    ~LockProbe() override { LetGo(); }
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage message, BOOL) override {
        if (message != REFMSG_CHANGE) return REF_SUCCEED;
        ComponentIterator* it = composite_->MakeIterator();
        it->First();
        sawEmpty.push_back(it->IsDone());
        it->DeleteThis();
        return REF_SUCCEED;
    }
    std::vector<bool> sawEmpty;

private:
    SimpleComposite* composite_;
};

// A transform controller that refers to another target (as an expression
// controller may refer to the object it follows).
class FollowingControl : public scenetest::OneSlot<FixedMatrix3Control> {
public:
    explicit FollowingControl(ReferenceTarget* followed) { ReplaceReference(0, followed, 0); }
    ~FollowingControl() override { LetGo(); }
};

class ComponentManagementTest : public scenetest::SceneTest {
protected:
    static IComponent& Parts(SimpleComposite& c) { return c; }
    static IRefArray& Rows(SimpleComposite& c) { return c; }
    static std::vector<int> Walk(SimpleComposite& c) {
        std::vector<int> found;
        ComponentIterator* it = c.MakeIterator();
        for (it->First(); !it->IsDone(); it->Next()) found.push_back(it->SubObjIndex());
        it->DeleteThis();
        return found;
    }
    // Component i's place in the world, below the composite's node.
    static Matrix3 WorldOf(SimpleComposite& c, int i, INode* compositeNode) {
        return PartTM(c, i) * compositeNode->GetObjectTM(0);
    }
    static void RemoveAt(SimpleComposite& c, int index) {
        ComponentIterator* it = c.MakeIterator();
        for (it->First(); !it->IsDone() && it->SubObjIndex() != index; it->Next()) {}
        c.Remove(*it);
        it->DeleteThis();
    }
    static WStr NewestUndoName() { return theHold.UndoName(0); }
    static std::vector<WStr> NewestUndoRecords() {
        std::vector<WStr> names;
        for (int i = 0; i < theHold.UndoRecordCount(0); ++i)
            names.push_back(const_cast<RestoreObj*>(theHold.UndoRecord(0, i))->Description());
        return names;
    }
    static int CountRecords(const wchar_t* description) {
        int n = 0;
        for (const WStr& name : NewestUndoRecords()) n += name == description ? 1 : 0;
        return n;
    }
};

// ---- the object form of Add ------------------------------------------------

// The first component is number 0 with references 1 and 2, unselected and
// visible, placed at the world transform given below the new parent; the
// dependents hear of it while the composite is locked, and the lock goes.
TEST_F(ComponentManagementTest, AddingToAnEmptyComposite) {
    INode* node = nullptr;
    EditableComposite* composite = MakeComposite(&node, L"Block", TransMatrix(Point3(10, 0, 0)));
    LockProbe probe(composite);
    Watcher watcher(composite);
    composite->objValid = FOREVER;
    auto* solid = new Solid();
    Matrix3 value = TransMatrix(Point3(10, 2, 0));
    Matrix3 newParent = node->GetObjectTM(0);
    Matrix3 oldParent;
    ASSERT_TRUE(Parts(*composite).Add(0, solid, WStr(L"Wheel"), value, newParent, oldParent, nullptr));

    EXPECT_EQ(composite->NumRefCols(), 1);
    EXPECT_EQ(composite->NumRefs(), 3);
    EXPECT_EQ(composite->GetReference(1), solid);
    Control* control = static_cast<Control*>(composite->GetReference(2));
    ASSERT_NE(dynamic_cast<DefaultMatrix3Control*>(control), nullptr);
    EXPECT_EQ(composite->GetOpName(0), L"Wheel");
    EXPECT_FALSE(composite->IsSubObjSelected(0));
    EXPECT_FALSE(composite->IsSubObjHidden(0));
    EXPECT_TRUE(SameTM(PartTM(*composite, 0), TransMatrix(Point3(0, 2, 0))));
    EXPECT_TRUE(composite->objValid.Empty());
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE, PART_ALL), 1);
    EXPECT_EQ(probe.sawEmpty, std::vector<bool>{true});
    EXPECT_FALSE(composite->IsComponentLocked());
    EXPECT_EQ(Walk(*composite), std::vector<int>{0});
    EXPECT_EQ(theHold.NumUndoEntries(), 0);  // the object form opens no hold
}

// A controller given becomes the component's own (no copy) and is placed the
// same whether it re-parents itself or the composite falls back to setting
// it; an animated one keeps its keys, moved as a whole, with the animate
// switch as it was.
TEST_F(ComponentManagementTest, GivenControllersArePlacedEitherWay) {
    INode* node = nullptr;
    EditableComposite* composite = MakeComposite(&node, L"Block", RotateZMatrix(kQuarter));
    Matrix3 newParent = node->GetObjectTM(0);
    Matrix3 oldParent = TransMatrix(Point3(0, 0, 1));
    Matrix3 world = TransMatrix(Point3(3, 0, 0));
    Control* controls[] = {NewDefaultMatrix3Controller(), new FixedMatrix3Control(TransMatrix(Point3(9, 9, 9)))};
    for (Control* control : controls) {
        ASSERT_TRUE(Parts(*composite).Add(0, new Solid(), WStr(L"P"), world, newParent, oldParent, control));
        const int i = composite->NumRefCols() - 1;
        EXPECT_EQ(composite->GetReference(2 + 2 * i), control);
        EXPECT_TRUE(SameTM(WorldOf(*composite, i, node), world));
    }

    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, TransMatrix(Point3(3, 0, 0)));
    keyed->SetKey(100, TransMatrix(Point3(3, 0, 8)));
    AnimateOn();
    ASSERT_TRUE(Parts(*composite).Add(0, new Solid(), WStr(L"K"), world, newParent, oldParent, keyed));
    EXPECT_TRUE(Animating());
    EXPECT_EQ(keyed->NumKeys(), 2);
    EXPECT_TRUE(SameTM(WorldOf(*composite, 2, node), world));
    EXPECT_TRUE(SameTM(PartTM(*composite, 2, 100) * newParent, TransMatrix(Point3(3, 0, 8))));
}

// An object or controller that depends on the composite would close a loop:
// nothing is added and the caller learns of it; so for a null object.
TEST_F(ComponentManagementTest, AddRefusesWhatWouldCloseALoop) {
    EditableComposite* composite = MakeComposite();
    AddPart(*composite, new Solid(), L"Kept");
    auto* outer = new EditableComposite();
    AddPart(*outer, composite, L"Holds the composite");
    auto* following = new FollowingControl(composite);
    const CompositeState before = Capture(*composite);
    Matrix3 value, parent, old;
    EXPECT_FALSE(Parts(*composite).Add(0, composite, WStr(L"Self"), value, parent, old, nullptr));
    auto* around = new Pipeline(outer);
    EXPECT_FALSE(Parts(*composite).Add(0, around, WStr(L"Around"), value, parent, old, nullptr));
    EXPECT_FALSE(Parts(*composite).Add(0, nullptr, WStr(L"None"), value, parent, old, nullptr));
    auto* solid = new Solid();
    EXPECT_FALSE(Parts(*composite).Add(0, solid, WStr(L"Following"), value, parent, old, following));
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(composite->componentNames.Count(), 1);
    EXPECT_FALSE(solid->HasDependents());
    // Refused, they stay with the caller.
    solid->DeleteThis();
    following->DeleteThis();
    around->DeleteThis();  // and with it outer, which only it referred to
}

// A temporary leaf would delete itself inside Add: it is refused, directly,
// as the base of a pipeline or as a node's object, and nothing changes.
TEST_F(ComponentManagementTest, TemporaryLeavesAreRefused) {
    EditableComposite* composite = MakeComposite();
    AddPart(*composite, new Solid(), L"Kept");
    const CompositeState before = Capture(*composite);
    const scenetest::SceneState scene = CaptureScene();
    Matrix3 value, parent, old;
    auto* leaf = static_cast<SimpleLeaf*>(SimpleLeaf::CreateLeaf(new Solid(), false, true));
    ASSERT_TRUE(leaf->IsTemporary());
    EXPECT_FALSE(Parts(*composite).Add(0, leaf, WStr(L"Leaf"), value, parent, old, nullptr));
    auto* around = new Pipeline(leaf);
    EXPECT_FALSE(Parts(*composite).Add(0, around, WStr(L"Around"), value, parent, old, nullptr));
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(leaf->GetLeafObject()->NumRefs(), 0);  // still alive (the sanitizer build checks)
    around->DeleteThis();                            // and with it the leaf, which only it referred to

    auto* shown = static_cast<SimpleLeaf*>(SimpleLeaf::CreateLeaf(new Solid(), false, true));
    INode* node = MakeNode(shown, L"Shown");
    const scenetest::SceneState withNode = CaptureScene();
    Matrix3 tm;
    for (bool consume : {false, true}) EXPECT_FALSE(composite->Add(0, node, tm, consume));
    EXPECT_FALSE(composite->AttachObject(0, node, tm, true));
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(CaptureScene(), withNode);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    EXPECT_EQ(node->GetObjectRef(), shown);
    TheScene().DeleteNode(node);
    EXPECT_EQ(CaptureScene(), scene);
}

// The reference rows refuse a temporary leaf too (REF_FAIL, nothing
// changed): the first walk would dispose of it while the composite held it.
TEST_F(ComponentManagementTest, TheReferenceRowsRefuseTemporaryLeaves) {
    EditableComposite* composite = MakeComposite();
    AddPart(*composite, new Solid(), L"Kept");
    auto* kept = composite->GetReference(0, 0);
    const CompositeState before = Capture(*composite);
    auto* leaf = static_cast<SimpleLeaf*>(SimpleLeaf::CreateLeaf(new Solid(), false, true));
    auto* around = new Pipeline(leaf);
    IRefArray& rows = *composite;
    for (Object* refused : {static_cast<Object*>(leaf), static_cast<Object*>(around)}) {
        EXPECT_EQ(rows.MakeRefByID(FOREVER, 0, 1, refused), REF_FAIL);
        for (int deleteOld : {0, 1}) EXPECT_EQ(rows.ReplaceReference(0, 0, refused, deleteOld), REF_FAIL);
    }
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(composite->GetReference(0, 0), kept);
    // The walks still find the kept component, and the leaf is alive.
    Box3 box;
    composite->GetLocalBoundBox(0, nullptr, nullptr, box);
    EXPECT_EQ(leaf->GetLeafObject()->NumRefs(), 0);
    around->DeleteThis();
}

// A name goes to its component's column even when columns were added through
// the references alone, without names.
TEST_F(ComponentManagementTest, NamesFollowTheirColumns) {
    EditableComposite* composite = MakeComposite();
    composite->ReplaceReference(1, new Solid());
    composite->ReplaceReference(2, NewDefaultMatrix3Controller());
    ASSERT_EQ(composite->componentNames.Count(), 0);
    const int i = AddPart(*composite, new Solid(), L"Second");
    EXPECT_EQ(i, 1);
    EXPECT_EQ(composite->ComponentName(0), nullptr);
    EXPECT_EQ(WStr(composite->ComponentName(1)), L"Second");
}

// ---- the node form of Add ----------------------------------------------------

// A node's object joins where the node stood; without consume the component
// shares the node's controller and the node stays, with consume the node goes
// and the component gets a controller of its own. Each is one "Attach"
// entry, bracketed by list refills, undone and redone exactly.
TEST_F(ComponentManagementTest, AddingNodesWithAndWithoutConsume) {
    for (bool consume : {false, true}) {
        SCOPED_TRACE(consume ? "consume" : "share");
        INode* blockNode = nullptr;
        EditableComposite* composite = MakeComposite(&blockNode, L"Block", TransMatrix(Point3(0, 10, 0)));
        AddPart(*composite, new Solid(), L"Base");
        INode* parent = MakeNode(nullptr, L"Parent", TransMatrix(Point3(5, 0, 0)));
        auto* solid = new Solid();
        INode* node = MakeNode(solid, L"Wheel", RotateZMatrix(kQuarter) * TransMatrix(Point3(1, 0, 0)));
        parent->AttachChild(node);
        Control* nodeControl = node->GetTMController();
        const Matrix3 nodeWorld = node->GetObjectTM(0);
        const CompositeState before = Capture(*composite);
        const SceneState sceneBefore = CaptureScene();

        Matrix3 tm = blockNode->GetObjectTM(0);
        ASSERT_TRUE(composite->Add(0, node, tm, consume));
        EXPECT_EQ(composite->GetReference(3), solid);
        EXPECT_EQ(composite->GetOpName(1), L"Wheel");
        EXPECT_TRUE(SameTM(WorldOf(*composite, 1, blockNode), nodeWorld));
        EXPECT_EQ(composite->GetReference(4) == nodeControl, !consume);
        EXPECT_EQ(TheScene().Contains(node), !consume);
        EXPECT_TRUE(composite->objValid.Empty());
        ASSERT_EQ(theHold.NumUndoEntries(), 1);
        EXPECT_EQ(NewestUndoName(), L"Attach");
        const std::vector<WStr> records = NewestUndoRecords();
        EXPECT_EQ(records.front(), L"UiUpdateRestore");
        EXPECT_EQ(records.back(), L"UiUpdateRestore");
        const CompositeState after = Capture(*composite);
        const SceneState sceneAfter = CaptureScene();

        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(Capture(*composite), before);
        EXPECT_EQ(CaptureScene(), sceneBefore);
        ASSERT_TRUE(theHold.Redo());
        EXPECT_EQ(Capture(*composite), after);
        EXPECT_EQ(CaptureScene(), sceneAfter);
        theHold.Reset();
        TheScene().Clear();
    }
}

// A node named like a component gets a name unique among the component
// names (not the scene's); other names stay as they are.
TEST_F(ComponentManagementTest, ClashingNodeNamesAreMadeUnique) {
    INode* blockNode = nullptr;
    EditableComposite* composite = MakeComposite(&blockNode);
    AddPart(*composite, new Solid(), L"Wheel");
    MakeNode(nullptr, L"Wheel001");  // a scene name does not count
    Matrix3 tm = blockNode->GetObjectTM(0);
    for (const wchar_t* name : {L"Wheel", L"Wheel", L"Axle", L"Wheel001"})
        ASSERT_TRUE(composite->Add(0, MakeNode(new Solid(), name), tm, true));
    EXPECT_EQ(composite->GetOpName(1), L"Wheel001");
    EXPECT_EQ(composite->GetOpName(2), L"Wheel002");
    EXPECT_EQ(composite->GetOpName(3), L"Axle");
    EXPECT_EQ(composite->GetOpName(4), L"Wheel003");
}

// A name that every component has left (renamed away, removed) is free for
// a node again, while one that a component joined (by rename, or by the
// undo of its removal) is taken: the attached node's name is made unique
// among the component names as they are now.
TEST_F(ComponentManagementTest, NodeNamesClashWithTheNamesComponentsHaveNow) {
    INode* blockNode = nullptr;
    EditableComposite* composite = MakeComposite(&blockNode);
    for (int i = 0; i < 3; ++i) AddPart(*composite, new Solid(), L"Box");
    Matrix3 tm = blockNode->GetObjectTM(0);
    const auto attach = [&](const wchar_t* name) {
        EXPECT_TRUE(composite->Add(0, MakeNode(new Solid(), name), tm, true));
        return composite->GetOpName(composite->NumRefCols() - 1);
    };
    const auto holders = [&](const WStr& name) {
        int n = 0;
        for (int i = 0; i < composite->NumRefCols(); ++i) {
            const wchar_t* own = composite->ComponentName(i);
            n += own && name == own ? 1 : 0;
        }
        return n;
    };
    EXPECT_NE(attach(L"Box"), L"Box");
    for (int i = 0; i < 3; ++i) composite->RenameOp(i, i == 1 ? L"Wheel" : L"Spare");
    EXPECT_EQ(attach(L"Box"), L"Box");  // only the attached Box001 is left of the Boxes
    const WStr spare = attach(L"Spare");
    EXPECT_NE(spare, L"Spare");
    EXPECT_EQ(holders(spare), 1);

    theHold.Begin();
    RemoveAt(*composite, 1);
    theHold.Accept(L"Delete");
    ASSERT_TRUE(theHold.Undo());  // Wheel is back
    const WStr wheel = attach(L"Wheel");
    EXPECT_NE(wheel, L"Wheel");
    EXPECT_EQ(holders(wheel), 1);
    RemoveAt(*composite, 1);  // outside a hold: Wheel goes for good
    EXPECT_EQ(attach(L"Wheel"), L"Wheel");
    composite->RenameOp(0, L"Wheel");
    const WStr again = attach(L"Wheel");
    EXPECT_EQ(holders(again), 1);
    EXPECT_EQ(holders(L"Wheel"), 2);  // a rename may share a name; an attach never does
}

// Inside a hold the caller opened, the node form puts its records there and
// leaves the accepting to the caller.
TEST_F(ComponentManagementTest, NodeFormJoinsAnOpenHold) {
    INode* blockNode = nullptr;
    EditableComposite* composite = MakeComposite(&blockNode);
    Matrix3 tm = blockNode->GetObjectTM(0);
    theHold.Begin();
    ASSERT_TRUE(composite->Add(0, MakeNode(new Solid(), L"A"), tm, false));
    EXPECT_GT(theHold.NumOpenRecords(), 2);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    theHold.Accept(L"Caller");
    EXPECT_EQ(NewestUndoName(), L"Caller");
}

// The composite's own node, or a node whose object holds the composite,
// cannot be added: nothing changes and no undo entry is made.
TEST_F(ComponentManagementTest, NodesThatWouldCloseALoopAreRefused) {
    INode* blockNode = nullptr;
    EditableComposite* composite = MakeComposite(&blockNode);
    AddPart(*composite, new Solid(), L"Kept");
    auto* outer = new EditableComposite();
    AddPart(*outer, composite, L"Inner");
    INode* outerNode = MakeNode(outer, L"Outer");
    const CompositeState before = Capture(*composite);
    const SceneState sceneBefore = CaptureScene();
    Matrix3 tm = blockNode->GetObjectTM(0);
    for (bool consume : {false, true}) {
        EXPECT_FALSE(composite->Add(0, blockNode, tm, consume));
        EXPECT_FALSE(composite->Add(0, outerNode, tm, consume));
        EXPECT_FALSE(composite->AttachObject(0, blockNode, tm, consume));
        EXPECT_FALSE(composite->AttachObject(0, outerNode, tm, consume));
    }
    EXPECT_FALSE(composite->Add(0, static_cast<INode*>(nullptr), tm, false));
    EXPECT_FALSE(composite->Add(0, MakeNode(nullptr, L"Empty"), tm, false));
    TheScene().DeleteNode(TheScene().FindNode(L"Empty"));
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(CaptureScene(), sceneBefore);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
}

// The node form's check of what it takes serves its own call only: when a
// derived class's object form declines without reaching the composite's
// own, a later add of the same object and controller, which would now close
// a loop, is still checked and refused.
TEST_F(ComponentManagementTest, ANodeFormsCheckServesItsOwnCallOnly) {
    struct Declining : SimpleComposite {
        using SimpleComposite::Add;
        bool Add(TimeValue, Object*, const WStr&, Matrix3&, Matrix3&, Matrix3&, Control*) override { return false; }
    };
    auto* composite = new Declining();
    MakeNode(composite, L"Block");
    auto* solid = new Solid();
    INode* node = MakeNode(solid, L"Part");
    auto* control = new FollowingControl(nullptr);
    node->SetTMController(control);
    Matrix3 tm;
    composite->Add(0, node, tm, false);
    control->ReplaceReference(0, composite, 0);  // the controller now follows the composite
    EXPECT_FALSE(composite->SimpleComposite::Add(0, solid, WStr(L"Part"), tm, tm, tm, control));
    EXPECT_EQ(composite->NumRefCols(), 0);
    control->ReplaceReference(0, nullptr, 0);
}

// ---- AttachObject ----------------------------------------------------------

// A node showing a plain object is attached like the node form of Add.
TEST_F(ComponentManagementTest, AttachingAPlainObjectIsAnAdd) {
    INode* blockNode = nullptr;
    EditableComposite* composite = MakeComposite(&blockNode);
    auto* solid = new Solid();
    Matrix3 tm = blockNode->GetObjectTM(0);
    ASSERT_TRUE(composite->AttachObject(0, MakeNode(solid, L"Plain", TransMatrix(Point3(0, 0, 4))), tm, true));
    EXPECT_EQ(composite->GetReference(1), solid);
    EXPECT_EQ(NewestUndoName(), L"Attach");
    EXPECT_TRUE(SameTM(PartTM(*composite, 0), TransMatrix(Point3(0, 0, 4))));
}

// A composite's visible components are taken over one by one: the same
// objects, placed where they stood in the world, names made unique when they
// clash; their controllers are shared when the attached composite has no
// other instance, cloned when it has. Undo and redo restore both composites
// and the scene.
TEST_F(ComponentManagementTest, AttachingACompositeTakesItsVisibleComponents) {
    enum { kSingle, kThroughPipeline, kThroughComposite };
    for (int mode : {kSingle, kThroughPipeline, kThroughComposite}) {
        SCOPED_TRACE(mode);
        const bool instanced = mode != kSingle;
        INode* blockNode = nullptr;
        EditableComposite* composite = MakeComposite(&blockNode, L"Block", TransMatrix(Point3(0, 5, 0)));
        AddPart(*composite, new Solid(), L"Wheel");
        INode* otherNode = nullptr;
        EditableComposite* other = MakeComposite(&otherNode, L"Other", TransMatrix(Point3(10, 0, 0)));
        auto* wheel = new Solid();
        auto* hiddenOne = new Solid();
        auto* seat = new Solid();
        AddPart(*other, wheel, L"Wheel", TransMatrix(Point3(1, 0, 0)));
        AddPart(*other, hiddenOne, L"Hidden");
        AddPart(*other, seat, L"Seat", RotateZMatrix(kQuarter));
        other->HideOp(1, 1);
        // A second node shows the attached composite through a pipeline, or
        // through a composite that holds it.
        if (mode == kThroughPipeline) MakeNode(new Pipeline(other), L"Second view");
        if (mode == kThroughComposite) AddPart(*MakeComposite(nullptr, L"Holder"), other, L"Held");
        const CompositeState before = Capture(*composite);
        const CompositeState otherBefore = Capture(*other);
        const SceneState sceneBefore = CaptureScene();

        Matrix3 tm = blockNode->GetObjectTM(0);
        ASSERT_TRUE(composite->AttachObject(0, otherNode, tm, false));
        ASSERT_EQ(composite->NumRefCols(), 3);
        EXPECT_EQ(composite->GetReference(3), wheel);
        EXPECT_EQ(composite->GetReference(5), seat);
        EXPECT_EQ(composite->GetOpName(1), L"Wheel001");
        EXPECT_EQ(composite->GetOpName(2), L"Seat");
        EXPECT_EQ(composite->GetReference(4) != other->GetReference(2), instanced);
        EXPECT_EQ(composite->GetReference(6) != other->GetReference(6), instanced);
        EXPECT_TRUE(SameTM(WorldOf(*composite, 1, blockNode), TransMatrix(Point3(11, 0, 0))));
        EXPECT_TRUE(SameTM(WorldOf(*composite, 2, blockNode), RotateZMatrix(kQuarter) * TransMatrix(Point3(10, 0, 0))));
        EXPECT_FALSE(hiddenOne->DependsOn(composite));
        EXPECT_EQ(NewestUndoName(), L"Attach Components");
        const CompositeState after = Capture(*composite);
        const CompositeState otherAfter = Capture(*other);

        ASSERT_TRUE(theHold.Undo());
        EXPECT_EQ(Capture(*composite), before);
        EXPECT_EQ(Capture(*other), otherBefore);
        EXPECT_EQ(CaptureScene(), sceneBefore);
        ASSERT_TRUE(theHold.Redo());
        EXPECT_EQ(Capture(*composite), after);
        EXPECT_EQ(Capture(*other), otherAfter);
        theHold.Reset();
        TheScene().Clear();
    }
}

// With consume the attached composite's node goes; undo brings it back.
// Two components of the attached composite sharing one controller share
// it (or its one copy) in this composite too, re-parented once: both stand
// where they stood in the world.
TEST_F(ComponentManagementTest, AttachedComponentsSharingAControllerStayInPlace) {
    // A keyed controller does not re-parent itself: its value is set instead.
    for (int run = 0; run < 4; ++run) {
        const bool instanced = run & 1;
        const bool keyed = run & 2;
        SCOPED_TRACE(run);
        INode* blockNode = nullptr;
        EditableComposite* composite = MakeComposite(&blockNode, L"Block", TransMatrix(Point3(0, 5, 0)));
        INode* otherNode = nullptr;
        EditableComposite* other = MakeComposite(&otherNode, L"Other", TransMatrix(Point3(10, 0, 0)));
        Control* both = keyed ? static_cast<Control*>(new KeyedMatrix3Control()) : NewDefaultMatrix3Controller();
        SetXFormPacket at(idTM, TransMatrix(Point3(1, 0, 0)));
        both->SetValue(0, &at);
        AddComponent(*other, new Solid(), both, L"Left");
        AddComponent(*other, new Solid(), both, L"Right");
        if (instanced) MakeNode(other, L"Second view");

        Matrix3 tm = blockNode->GetObjectTM(0);
        ASSERT_TRUE(composite->AttachObject(0, otherNode, tm, false));
        ASSERT_EQ(composite->NumRefCols(), 2);
        EXPECT_EQ(composite->GetReference(1, 0), composite->GetReference(1, 1));
        EXPECT_EQ(composite->GetReference(1, 0) != both, instanced);
        for (int i : {0, 1}) EXPECT_TRUE(SameTM(WorldOf(*composite, i, blockNode), TransMatrix(Point3(11, 0, 0)))) << i;
        theHold.Reset();
        TheScene().Clear();
    }
}

TEST_F(ComponentManagementTest, AttachingWithConsumeDeletesTheNode) {
    INode* blockNode = nullptr;
    EditableComposite* composite = MakeComposite(&blockNode);
    INode* otherNode = nullptr;
    EditableComposite* other = MakeComposite(&otherNode, L"Other");
    AddPart(*other, new Solid(), L"Only");
    const SceneState sceneBefore = CaptureScene();
    Matrix3 tm = blockNode->GetObjectTM(0);
    theHold.Begin();  // the attach still makes an entry of its own
    ASSERT_TRUE(composite->AttachObject(0, otherNode, tm, true));
    theHold.Accept(L"Outer");
    EXPECT_FALSE(TheScene().Contains(otherNode));
    EXPECT_EQ(composite->NumRefCols(), 1);
    const SceneState sceneAfter = CaptureScene();
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(CaptureScene(), sceneBefore);
    EXPECT_EQ(other->NumRefCols(), 1);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(CaptureScene(), sceneAfter);
    EXPECT_EQ(Walk(*composite), std::vector<int>{0});
}

// ---- Remove ----------------------------------------------------------------

// Removing component 1 of 3 leaves a hole: the count stays, the walk skips
// it, numbers do not change and the next component is number 3. Under the
// hold, undo gives the component back with its name and selection.
TEST_F(ComponentManagementTest, RemovalLeavesAHole) {
    EditableComposite* composite = MakeComposite();
    for (const wchar_t* name : {L"A", L"B", L"C"}) AddPart(*composite, new Solid(), name);
    composite->SelectOp(1, 1);
    composite->HideOp(1, 1);
    composite->SetOpName(1, L"B renamed");
    const CompositeState before = Capture(*composite);

    theHold.Begin();
    RemoveAt(*composite, 1);
    theHold.Accept(L"Delete Component");
    EXPECT_EQ(composite->NumRefCols(), 3);
    EXPECT_EQ(Walk(*composite), (std::vector<int>{0, 2}));
    EXPECT_EQ(composite->ComponentName(1), nullptr);
    EXPECT_EQ(composite->GetReference(3), nullptr);
    EXPECT_EQ(composite->GetReference(4), nullptr);
    EXPECT_FALSE(composite->IsSubObjSelected(1));
    EXPECT_TRUE(composite->IsSubObjHidden(1));  // left as it was
    EXPECT_EQ(CountRecords(L"OpRemovalRestore"), 1);
    const CompositeState after = Capture(*composite);

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Capture(*composite), before);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Capture(*composite), after);
    EXPECT_EQ(AddPart(*composite, new Solid(), L"D"), 3);
}

// Without a hold nothing is recorded; a position outside the columns is a
// range error that changes nothing.
TEST_F(ComponentManagementTest, RemovalWithoutHoldAndOutOfRange) {
    EditableComposite* composite = MakeComposite();
    AddPart(*composite, new Solid(), L"A");
    RemoveAt(*composite, 0);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    EXPECT_TRUE(Walk(*composite).empty());
    const CompositeState before = Capture(*composite);
    ComponentIterator* it = composite->MakeIterator();
    it->First();  // done: past the last column
    theHold.Begin();
    EXPECT_THROW(composite->Remove(*it), TabOutOfRangeException);
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
    theHold.Accept(L"Nothing");
    it->DeleteThis();
    EXPECT_EQ(Capture(*composite), before);
}

// ---- ExtractOperands ---------------------------------------------------------

class ExtractionTest : public ComponentManagementTest {
protected:
    void SetUp() override {
        ComponentManagementTest::SetUp();
        SimpleComposite::ip = Editing();
        composite = MakeComposite(&blockNode, L"Block", TransMatrix(Point3(0, 0, 10)));
        AddPart(*composite, new Solid(), L"Wheel", TransMatrix(Point3(1, 0, 0)));
        AddPart(*composite, new Solid(), L"Axle", RotateZMatrix(kQuarter));
        AddPart(*composite, new Solid(), L"Body");
        AddPart(*composite, new Solid(), L"Spare");
        composite->HideOp(3, 1);
        MakeNode(nullptr, L"Wheel");  // the scene's names count for new nodes
    }
    INode* NodeFor(Object* object) {
        for (int i = 0; i < TheScene().NodeCount(); ++i)
            if (TheScene().GetNode(i)->GetObjectRef() == object) return TheScene().GetNode(i);
        return nullptr;
    }

    INode* blockNode = nullptr;
    EditableComposite* composite = nullptr;
};

// Two of three visible components selected: two new nodes, named uniquely
// among the scene's names, standing where the components stood, each with a
// copy of its component's controller; the components become holes and the
// composite's node stays. One "Extract" entry, undone and redone exactly.
TEST_F(ExtractionTest, SelectedComponentsBecomeNodes) {
    composite->SelectOp(0, 1);
    composite->SelectOp(1, 1);
    Object* wheel = static_cast<Object*>(composite->GetReference(1));
    Object* axle = static_cast<Object*>(composite->GetReference(3));
    Control* wheelControl = static_cast<Control*>(composite->GetReference(2));
    const Matrix3 wheelWorld = WorldOf(*composite, 0, blockNode);
    const Matrix3 axleWorld = WorldOf(*composite, 1, blockNode);
    Watcher watcher(composite);
    const CompositeState before = Capture(*composite);
    const SceneState sceneBefore = CaptureScene();
    const int redraws = GetCOREInterface()->RedrawCount();

    GetCOREInterface()->SetTime(20);
    composite->ExtractOperands(20, blockNode, true, false);
    INode* wheelNode = NodeFor(wheel);
    INode* axleNode = NodeFor(axle);
    ASSERT_NE(wheelNode, nullptr);
    ASSERT_NE(axleNode, nullptr);
    EXPECT_EQ(WStr(wheelNode->GetName()), L"Wheel001");
    EXPECT_EQ(WStr(axleNode->GetName()), L"Axle");
    EXPECT_TRUE(SameTM(wheelNode->GetObjectTM(0), wheelWorld));
    EXPECT_TRUE(SameTM(axleNode->GetObjectTM(0), axleWorld));
    EXPECT_NE(wheelNode->GetTMController(), wheelControl);
    EXPECT_EQ(Walk(*composite), (std::vector<int>{2, 3}));
    EXPECT_EQ(composite->NumRefCols(), 4);
    EXPECT_TRUE(TheScene().Contains(blockNode));  // Body was not selected
    EXPECT_EQ(NewestUndoName(), L"Extract");
    EXPECT_EQ(CountRecords(L"OpRemovalRestore"), 2);
    EXPECT_EQ(CountRecords(L"OpSelectionRestore"), 2);  // one per component extracted
    EXPECT_EQ(watcher.Count(REFMSG_SUBANIM_STRUCTURE_CHANGED,
                            static_cast<PartID>(reinterpret_cast<std::uintptr_t>(composite))),
              1);
    EXPECT_EQ(GetCOREInterface()->RedrawCount(), redraws + 1);
    EXPECT_EQ(GetCOREInterface()->LastRedrawTime(), 20);
    EXPECT_EQ(GetCOREInterface()->LastRedrawFlags(), REDRAW_NORMAL);
    EXPECT_FALSE(GetCOREInterface()->IsViewRedrawSuspended());
    const CompositeState after = Capture(*composite);
    const SceneState sceneAfter = CaptureScene();

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(CaptureScene(), sceneBefore);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Capture(*composite), after);
    EXPECT_EQ(CaptureScene(), sceneAfter);
}

// Components sharing a controller give nodes sharing one copy of it; a
// controller that something besides the composite refers to is copied for
// its component's node alone; every node's copy is new, and undo gives back
// the composite's own controllers.
TEST_F(ExtractionTest, SharedControllersAreCopiedOnce) {
    Control* shared = static_cast<Control*>(composite->GetReference(4));  // Axle's
    Matrix3 value, parent, oldParent;
    const int twin = composite->NumRefCols();
    ASSERT_TRUE(
        static_cast<IComponent*>(composite)->Add(0, new Solid(), WStr(L"Twin"), value, parent, oldParent, shared));
    Control* watched = static_cast<Control*>(composite->GetReference(2));  // Wheel's
    INode* watcherNode = MakeNode(nullptr, L"Watcher");
    watcherNode->SetTMController(watched);  // another maker refers to Wheel's controller
    for (int i : {0, 1, twin}) composite->SelectOp(i, 1);
    Object* wheel = static_cast<Object*>(composite->GetReference(1));
    Object* axle = static_cast<Object*>(composite->GetReference(3));
    Object* twinObject = static_cast<Object*>(composite->GetReference(1 + 2 * twin));

    composite->ExtractOperands(0, blockNode, false, false);
    INode* wheelNode = NodeFor(wheel);
    INode* axleNode = NodeFor(axle);
    INode* twinNode = NodeFor(twinObject);
    ASSERT_TRUE(wheelNode && axleNode && twinNode);
    EXPECT_EQ(axleNode->GetTMController(), twinNode->GetTMController());
    EXPECT_NE(axleNode->GetTMController(), shared);
    EXPECT_NE(wheelNode->GetTMController(), watched);
    EXPECT_NE(wheelNode->GetTMController(), axleNode->GetTMController());
    EXPECT_EQ(watcherNode->GetTMController(), watched);

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(composite->GetReference(4), shared);
    EXPECT_EQ(composite->GetReference(2 + 2 * twin), shared);
    EXPECT_EQ(composite->GetReference(2), watched);
}

// Extracting a component that is itself a composite deselects what it holds
// too; undo gives back both selections, redo takes them again.
TEST_F(ExtractionTest, ExtractedContainerIsDeselectedInside) {
    auto* nested = new EditableComposite();
    AddPart(*nested, new Solid(), L"Deep");
    AddPart(*nested, new Solid(), L"Other");
    nested->SelectOp(1, 1);
    const int at = AddPart(*composite, nested, L"Nested");
    composite->SelectOp(at, 1);
    const CompositeState before = Capture(*composite);

    composite->ExtractOperands(0, blockNode, false, false);
    EXPECT_FALSE(composite->IsSubObjSelected(at));
    EXPECT_FALSE(nested->IsSubObjSelected(1));
    ASSERT_NE(NodeFor(nested), nullptr);

    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_TRUE(composite->IsSubObjSelected(at));
    EXPECT_TRUE(nested->IsSubObjSelected(1));
    ASSERT_TRUE(theHold.Redo());
    EXPECT_FALSE(composite->IsSubObjSelected(at));
    EXPECT_FALSE(nested->IsSubObjSelected(1));
}

// With every visible component selected the composite's node is deleted,
// even though a hidden component remains; undo brings it all back.
TEST_F(ExtractionTest, ExtractingEverythingVisibleDeletesTheNode) {
    for (int i : {0, 1, 2}) composite->SelectOp(i, 1);
    const CompositeState before = Capture(*composite);
    const SceneState sceneBefore = CaptureScene();
    const int redraws = GetCOREInterface()->RedrawCount();
    composite->ExtractOperands(0, blockNode, true, false);
    EXPECT_FALSE(TheScene().Contains(blockNode));
    EXPECT_EQ(TheScene().NodeCount(), sceneBefore.nodes.size() - 1 + 3);
    EXPECT_EQ(Walk(*composite), std::vector<int>{3});
    // The deletion's redraw waited for the end of the extraction.
    EXPECT_EQ(GetCOREInterface()->RedrawCount(), redraws + 2);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(CaptureScene(), sceneBefore);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_FALSE(TheScene().Contains(blockNode));
}

// Extracting with hiding keeps the components, hidden and unselected, beside
// their new nodes; the entry carries one toggle record listing them, so undo
// shows exactly those again and leaves the one hidden before alone.
TEST_F(ExtractionTest, HidingInsteadOfRemoving) {
    composite->SelectOp(0, 1);
    composite->SelectOp(2, 1);
    const CompositeState before = Capture(*composite);
    const SceneState sceneBefore = CaptureScene();
    composite->ExtractOperands(0, blockNode, false, true);
    EXPECT_EQ(composite->NumRefCols(), 4);
    EXPECT_EQ(Walk(*composite), (std::vector<int>{0, 1, 2, 3}));
    for (int i : {0, 2, 3}) EXPECT_TRUE(composite->IsSubObjHidden(i)) << i;
    EXPECT_FALSE(composite->IsSubObjHidden(1));
    EXPECT_FALSE(composite->IsSubObjSelected(0));
    EXPECT_NE(NodeFor(static_cast<Object*>(composite->GetReference(1))), nullptr);
    EXPECT_NE(NodeFor(static_cast<Object*>(composite->GetReference(5))), nullptr);
    EXPECT_EQ(CountRecords(L"ToggleHiddenRestore"), 1);
    EXPECT_EQ(CountRecords(L"OpRemovalRestore"), 0);
    const CompositeState after = Capture(*composite);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(CaptureScene(), sceneBefore);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Capture(*composite), after);
}

// A component of a nested composite's composite is placed through both
// levels; an animated component is extracted as it stands at the time asked.
TEST_F(ExtractionTest, PlacesThroughNestingAndTime) {
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, Matrix3());
    keyed->SetKey(100, TransMatrix(Point3(0, 100, 0)));
    Matrix3 value, parent, old;
    auto* moving = new Solid(L"moving");
    ASSERT_TRUE(Parts(*composite).Add(0, moving, WStr(L"Moving"), value, parent, old, keyed));
    const int index = composite->NumRefCols() - 1;
    composite->SelectOp(index, 1);
    composite->ExtractOperands(50, blockNode, false, false);
    INode* movingNode = NodeFor(moving);
    ASSERT_NE(movingNode, nullptr);
    // A keyed copy cannot re-parent itself and the extraction does not fall
    // back: the node keeps the controller's own animation, at the world
    // transform only where the composite's node adds nothing.
    EXPECT_TRUE(SameTM(movingNode->GetNodeTM(50), TransMatrix(Point3(0, 50, 0))));
    EXPECT_NE(movingNode->GetTMController(), keyed);

    // The composite as a selected component of an outer composite, itself
    // the object of the extraction's node.
    theHold.Reset();
    INode* outerNode = nullptr;
    EditableComposite* outer = MakeComposite(&outerNode, L"Outer", TransMatrix(Point3(100, 0, 0)));
    auto* inner = new EditableComposite();
    AddPart(*inner, new Solid(L"deep"), L"Deep", TransMatrix(Point3(1, 0, 0)));
    const int at = AddPart(*outer, inner, L"Inner", RotateZMatrix(kQuarter));
    outer->SelectOp(at, 1);
    inner->SelectOp(0, 1);
    Object* deep = static_cast<Object*>(inner->GetReference(1));
    inner->ExtractOperands(0, outerNode, false, false);
    INode* deepNode = NodeFor(deep);
    ASSERT_NE(deepNode, nullptr);
    EXPECT_TRUE((Point3() * deepNode->GetObjectTM(0)).Equals(Point3(100, 1, 0), 1e-4f));
}

// Without the editing interface (the composite not being edited) an
// extraction does nothing.
TEST_F(ExtractionTest, NeedsTheEditingInterface) {
    SimpleComposite::ip = nullptr;
    composite->SelectOp(0, 1);
    const CompositeState before = Capture(*composite);
    const SceneState sceneBefore = CaptureScene();
    composite->ExtractOperands(0, blockNode, true, false);
    EXPECT_EQ(Capture(*composite), before);
    EXPECT_EQ(CaptureScene(), sceneBefore);
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
}

// An extraction started while the hold is suspended still closes the hold
// it began, so later undo keeps working.
TEST_F(ExtractionTest, ClosesItsHoldWhenNotHolding) {
    composite->SelectOp(0, 1);
    theHold.Suspend();
    composite->ExtractOperands(0, blockNode, false, false);
    theHold.Resume();
    EXPECT_FALSE(theHold.Holding());
    composite->SelectOp(1, 1);
    composite->ExtractOperands(0, blockNode, false, false);
    ASSERT_EQ(theHold.NumUndoEntries(), 1);
    EXPECT_TRUE(theHold.Undo());
}

// With no visible component nothing is extracted, and the composite's node
// stays with what it still shows: hidden components, or nothing at all.
TEST_F(ExtractionTest, ExtractingNothingKeepsTheNode) {
    INode* emptyNode = nullptr;
    MakeComposite(&emptyNode, L"Empty");
    for (int i : {0, 1, 2}) composite->HideOp(i, 1);
    const SceneState sceneBefore = CaptureScene();
    for (INode* node : {blockNode, emptyNode}) {
        static_cast<SimpleComposite*>(node->GetObjectRef())->ExtractOperands(0, node, true, false);
        EXPECT_TRUE(TheScene().Contains(node));
    }
    EXPECT_EQ(CaptureScene(), sceneBefore);
    EXPECT_EQ(composite->NumPipeBranches(false), 4);
}

// Without a holding hold nothing keeps the composite's node once it is
// deleted, and the composite goes with it: the extraction still finishes
// (its new nodes made, its notices sent) before the composite is let go.
TEST_F(ExtractionTest, ExtractingEverythingWithoutAHoldLetsTheCompositeGoLast) {
    int destroyed = 0;
    auto* last = new Solid(L"solid", &destroyed);
    AddPart(*composite, last, L"Last");  // Spare (3) stays hidden
    for (int i : {0, 1, 2, 4}) composite->SelectOp(i, 1);
    const int nodes = TheScene().NodeCount();
    theHold.Suspend();
    composite->ExtractOperands(0, blockNode, true, false);
    theHold.Resume();
    EXPECT_FALSE(TheScene().Contains(blockNode));
    EXPECT_EQ(TheScene().NodeCount(), nodes - 1 + 4);
    ASSERT_NE(NodeFor(last), nullptr);
    EXPECT_EQ(destroyed, 0);  // the extracted object lives on in its node
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    // It goes with its node, while the count it reports to is still here.
    TheScene().Clear();
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
