#include "component/ComponentIterator.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/windows/DialogScript.h"
#include "resources/resource.h"
#include "simplecomposite/CloneOptionsDialog.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using tavlo::CloneOptionsDialog;

namespace {

using scenetest::Capture;
using scenetest::CompositeState;
using scenetest::EditableComposite;
using scenetest::SameTM;
using scenetest::Solid;

// A composite whose clone bits tests may read.
class CloningComposite : public EditableComposite {
public:
    static const BitArray& Cloned() { return clonedComponents; }
};

class ComponentCloningTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        DialogScript::Reset();
        CloneOptionsDialog::cloneChoice = IDC_CLONE_COPY;
        composite = new CloningComposite();
        MakeNode(composite, L"Block");
        for (int i = 0; i < 5; ++i)
            AddPart(*composite, new Solid(), std::wstring(L"Part").append(1, static_cast<wchar_t>(L'0' + i)).c_str(),
                    TransMatrix(Point3(static_cast<float>(i), 0, 0)));
    }
    void TearDown() override {
        SimpleComposite::insertPtAdjustActive = false;
        DialogScript::Reset();
        SceneTest::TearDown();
    }
    Object* ObjectOf(int i) { return static_cast<Object*>(composite->GetReference(0, i)); }
    Control* ControlOf(int i) { return static_cast<Control*>(composite->GetReference(1, i)); }
    // Ends the clone with the scripted user choosing "Copy" or "Instance".
    void Accept(int choice) {
        DialogScript::QueueClick(choice);
        DialogScript::QueueClick(IDOK);
        composite->AcceptCloneSelSubComponents(0);
        EXPECT_TRUE(DialogScript::Failures().empty());
    }

    CloningComposite* composite = nullptr;
};

// Two selected components of five give components 5 and 6: instances of
// their sources' objects with copies of their controllers and unique names,
// selected while the sources end deselected, as one undo entry.
TEST_F(ComponentCloningTest, ClonesAreSelectedInstancesWithTheirOwnControllers) {
    composite->SelectOp(1, 1);
    composite->SelectOp(3, 1);
    composite->hiddenBits.Set(3);  // hidden components are cloned too
    const int entries = theHold.NumUndoEntries();
    composite->CloneSelSubComponents(0);
    ASSERT_EQ(composite->NumRefCols(), 7);
    EXPECT_EQ(theHold.NumUndoEntries(), entries + 1);
    EXPECT_EQ(theHold.UndoName(0), L"Clone Component");
    for (auto [clone, source] : {std::pair<int, int>{5, 1}, {6, 3}}) {
        EXPECT_EQ(ObjectOf(clone), ObjectOf(source));
        ASSERT_NE(ControlOf(clone), nullptr);
        EXPECT_NE(ControlOf(clone), ControlOf(source));
        EXPECT_TRUE(SameTM(PartTM(*composite, clone), PartTM(*composite, source)));
        EXPECT_TRUE(composite->IsSubObjSelected(clone));
        EXPECT_FALSE(composite->IsSubObjSelected(source));
        EXPECT_TRUE(CloningComposite::Cloned()[clone]);
    }
    EXPECT_FALSE(composite->IsSubObjHidden(6));
    std::set<std::wstring> names;
    for (int i = 0; i < 7; ++i) names.insert(composite->GetOpName(i).str());
    EXPECT_EQ(names.size(), 7u);

    // The drag then moves the clones only.
    composite->TransformStart(0);
    Matrix3 parent, axes;
    Point3 offset(0, 5, 0);
    composite->Move(0, parent, axes, offset);
    EXPECT_TRUE(PartTM(*composite, 5).GetTrans().Equals(Point3(1, 5, 0)));
    EXPECT_TRUE(PartTM(*composite, 1).GetTrans().Equals(Point3(1, 0, 0)));
}

// "Copy" gives the clones objects of their own in a second entry;
// "Instance", a dialog that cannot be shown, or Adjust Geometry leave them
// shared. Every ending forgets the clone.
TEST_F(ComponentCloningTest, CopyOrInstance) {
    composite->SelectOp(0, 1);
    composite->CloneSelSubComponents(0);
    Accept(IDC_CLONE_COPY);
    EXPECT_NE(ObjectOf(5), ObjectOf(0));
    EXPECT_STREQ(ObjectOf(5)->GetObjectName(), ObjectOf(0)->GetObjectName());
    EXPECT_EQ(theHold.UndoName(0), L"Clone Component");
    EXPECT_FALSE(CloningComposite::Cloned().AnyBitSet());
    theHold.Undo();
    EXPECT_EQ(ObjectOf(5), ObjectOf(0));  // the copy undone alone

    composite->CloneSelSubComponents(0);  // clones component 5
    Accept(IDC_CLONE_INSTANCE);
    EXPECT_EQ(ObjectOf(6), ObjectOf(5));
    EXPECT_EQ(CloneOptionsDialog::cloneChoice, IDC_CLONE_INSTANCE);

    composite->CloneSelSubComponents(0);
    composite->AcceptCloneSelSubComponents(0);  // nobody answers: the dialog fails
    DialogScript::Reset();
    EXPECT_EQ(ObjectOf(7), ObjectOf(6));
    EXPECT_FALSE(CloningComposite::Cloned().AnyBitSet());

    SimpleComposite::insertPtAdjustActive = true;
    composite->CloneSelSubComponents(0);
    EXPECT_EQ(composite->NumRefCols(), 8);
}

// A clone's bits belong to its composite: another composite's acceptance
// copies nothing of it.
TEST_F(ComponentCloningTest, AnotherCompositeCopiesNothing) {
    auto* other = new EditableComposite();
    MakeNode(other, L"Other");
    for (int i = 0; i < 7; ++i) AddPart(*other, new Solid(), L"O");
    composite->SelectOp(0, 1);
    composite->CloneSelSubComponents(0);
    Object* before = static_cast<Object*>(other->GetReference(0, 5));
    DialogScript::QueueEnter();
    other->AcceptCloneSelSubComponents(0);
    EXPECT_EQ(other->GetReference(0, 5), before);
    EXPECT_EQ(DialogScript::Pending(), 1);  // no dialog was shown
}

// A composite destroyed while its clone waits for acceptance takes the
// clone with it: a composite made later at the same address (built in the
// same storage here, as the heap may well do) copies nothing.
TEST_F(ComponentCloningTest, ADestroyedCompositesCloneIsNobodysClone) {
    alignas(EditableComposite) static unsigned char storage[sizeof(EditableComposite)];
    auto* first = ::new (storage) EditableComposite();
    AddPart(*first, new Solid(), L"A");
    first->SelectOp(0, 1);
    first->CloneSelSubComponents(0);
    theHold.Reset();  // the clone's entry names it
    first->~EditableComposite();

    auto* second = ::new (storage) EditableComposite();
    AddPart(*second, new Solid(), L"B0");
    AddPart(*second, new Solid(), L"B1");
    Object* before = static_cast<Object*>(second->GetReference(0, 1));
    DialogScript::QueueClick(IDC_CLONE_COPY);
    DialogScript::QueueClick(IDOK);
    second->AcceptCloneSelSubComponents(0);
    EXPECT_EQ(second->GetReference(0, 1), before);
    EXPECT_EQ(DialogScript::Pending(), 2);  // no dialog was shown
    EXPECT_EQ(theHold.NumUndoEntries(), 0);
    second->~EditableComposite();
}

// Undo takes the whole clone back in one step (the clones' columns go, as
// they are the last ones, and the selection returns); redo brings it again.
TEST_F(ComponentCloningTest, UndoAndRedoOfACloneAreOneStep) {
    composite->SelectOp(2, 1);
    const CompositeState before = Capture(*composite);
    composite->CloneSelSubComponents(0);
    const CompositeState after = Capture(*composite);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(Capture(*composite), before);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(Capture(*composite), after);
}

// The 65th component is cloned and copied like any other.
TEST_F(ComponentCloningTest, SixtyFifthComponent) {
    for (int i = 5; i < 64; ++i) AddPart(*composite, new Solid(), L"More");
    composite->SelectOp(63, 1);
    composite->CloneSelSubComponents(0);
    ASSERT_EQ(composite->NumRefCols(), 65);
    EXPECT_TRUE(CloningComposite::Cloned()[64]);
    EXPECT_TRUE(composite->IsSubObjSelected(64));
    Accept(IDC_CLONE_COPY);
    EXPECT_NE(ObjectOf(64), ObjectOf(63));
    EXPECT_NE(ObjectOf(64), nullptr);
}

// A controller shared by two components: a clone of one gets a controller
// of its own and the two sources keep sharing theirs; clones of both share
// one copy between them.
TEST_F(ComponentCloningTest, SharedControllersAreCopiedOnce) {
    composite->ReplaceReference(2 + 2 * 1, ControlOf(0));
    ASSERT_EQ(ControlOf(1), ControlOf(0));
    composite->SelectOp(0, 1);
    composite->CloneSelSubComponents(0);
    EXPECT_NE(ControlOf(5), ControlOf(0));
    EXPECT_EQ(ControlOf(1), ControlOf(0));
    Accept(IDC_CLONE_INSTANCE);

    composite->ClearSelection();
    composite->SelectOp(0, 1);
    composite->SelectOp(1, 1);
    composite->CloneSelSubComponents(0);
    EXPECT_EQ(ControlOf(6), ControlOf(7));
    EXPECT_NE(ControlOf(6), ControlOf(0));
}

// A clone stands where its source stands at every time, whenever the drag
// starts: an animated controller's copy keeps its animation as it is. Its
// source moves by (0.1 t, 0, 0); a still source stays at x = 3. Copy or
// instance, the objects change and the placement does not.
TEST_F(ComponentCloningTest, ACloneFollowsItsSourceAtEveryTime) {
    auto* moving = new KeyedMatrix3Control();
    moving->SetKey(0, Matrix3());
    moving->SetKey(1000, TransMatrix(Point3(100, 0, 0)));
    composite->ReplaceReference(2 + 2 * 1, moving);
    struct Case {
        int source;
        int choice;
        float x[3];  // at the times below
    };
    const TimeValue times[] = {0, 100, 250};
    const Case cases[] = {{1, IDC_CLONE_INSTANCE, {0, 10, 25}},
                          {1, IDC_CLONE_COPY, {0, 10, 25}},
                          {3, IDC_CLONE_INSTANCE, {3, 3, 3}},
                          {3, IDC_CLONE_COPY, {3, 3, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "source " << c.source << " choice " << c.choice);
        composite->ClearSelection();
        composite->SelectOp(c.source, 1);
        const int clone = composite->NumRefCols();
        composite->CloneSelSubComponents(100);
        Accept(c.choice);
        ASSERT_EQ(composite->NumRefCols(), clone + 1);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(times[k]);
            EXPECT_TRUE(PartTM(*composite, c.source, times[k]).GetTrans().Equals(Point3(c.x[k], 0, 0)));
            EXPECT_TRUE(SameTM(PartTM(*composite, clone, times[k]), PartTM(*composite, c.source, times[k])));
        }
    }
}

}  // namespace
