#include "enumerators/AmbientTmEnumerator.h"
#include "enumerators/AnyInstancesEnum.h"
#include "enumerators/NodeEnum.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "leaf/SimpleLeaf.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

namespace {

using scenetest::EditableComposite;
using scenetest::Pipeline;
using scenetest::SameTM;
using scenetest::Solid;

constexpr float kQuarter = 1.57079632679f;

class NodeWalkersTest : public scenetest::SceneTest {
protected:
    // Walks up from target looking for node (or the first selected node).
    static AmbientTmEnumerator* Walk(ReferenceTarget* target, INode* node = nullptr) {
        auto* walker = new AmbientTmEnumerator(target, node);
        target->DoEnumDependents(walker);
        return walker;
    }
    static bool ChainIs(const AmbientTmEnumerator& walker, std::initializer_list<ReferenceMaker*> makers) {
        const Tab<ReferenceMaker*>& chain = walker.Chain();
        if (chain.Count() != static_cast<int>(makers.size())) return false;
        int i = 0;
        for (ReferenceMaker* m : makers)
            if (chain[i++] != m) return false;
        return true;
    }
};

// A composite shown by one selected node: the ambient transform is that
// node's object transform (its offset included) at the current time.
TEST_F(NodeWalkersTest, SelectedNodeGivesItsObjectTransformNow) {
    INode* node = nullptr;
    EditableComposite* composite = MakeComposite(&node);
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, Matrix3());
    keyed->SetKey(100, TransMatrix(Point3(100, 0, 0)));
    node->SetTMController(keyed);
    node->SetObjOffsetTM(TransMatrix(Point3(0, 0, 1)));
    node->SetSelected(true);
    GetCOREInterface()->SetTime(50);

    AmbientTmEnumerator* walker = Walk(composite);
    ASSERT_TRUE(walker->TmIsValid());
    EXPECT_TRUE(ChainIs(*walker, {composite, node}));
    EXPECT_TRUE(SameTM(walker->AmbientTm(), TransMatrix(Point3(50, 0, 1))));
    delete walker;
}

// No node is reached when the node asked for does not show the object, or
// when none is asked for and no selected node shows it: the transform is then
// the identity.
TEST_F(NodeWalkersTest, NoNodeReachedGivesIdentity) {
    INode* node = nullptr;
    EditableComposite* composite = MakeComposite(&node, L"Block", TransMatrix(Point3(4, 0, 0)));
    INode* elsewhere = MakeNode(new Solid(), L"Elsewhere");
    elsewhere->SetSelected(true);

    AmbientTmEnumerator* unselected = Walk(composite);
    EXPECT_FALSE(unselected->TmIsValid());
    EXPECT_TRUE(SameTM(unselected->AmbientTm(), Matrix3()));
    delete unselected;

    node->SetSelected(true);
    AmbientTmEnumerator* wrongNode = Walk(composite, elsewhere);
    EXPECT_FALSE(wrongNode->TmIsValid());
    EXPECT_TRUE(SameTM(wrongNode->AmbientTm(), Matrix3()));
    delete wrongNode;
}

// Of two nodes showing the composite the first selected one counts; a node
// asked for counts selected or not.
TEST_F(NodeWalkersTest, FirstSelectedOrTheNodeAskedFor) {
    INode* first = nullptr;
    EditableComposite* composite = MakeComposite(&first, L"First", TransMatrix(Point3(1, 0, 0)));
    INode* second = MakeNode(composite, L"Second", TransMatrix(Point3(2, 0, 0)));
    second->SetSelected(true);

    AmbientTmEnumerator* bySelection = Walk(composite);
    ASSERT_TRUE(bySelection->TmIsValid());
    EXPECT_TRUE(ChainIs(*bySelection, {composite, second}));
    EXPECT_TRUE(SameTM(bySelection->AmbientTm(), TransMatrix(Point3(2, 0, 0))));
    delete bySelection;

    AmbientTmEnumerator* asked = Walk(composite, first);
    ASSERT_TRUE(asked->TmIsValid());
    EXPECT_TRUE(SameTM(asked->AmbientTm(), TransMatrix(Point3(1, 0, 0))));
    delete asked;
}

// A modifier pipeline between the object and its node is climbed through
// without adding anything.
TEST_F(NodeWalkersTest, PipelinesAreClimbedThrough) {
    auto* composite = new EditableComposite();
    auto* pipeline = new Pipeline(new Pipeline(composite));
    INode* node = MakeNode(pipeline, L"Modified", TransMatrix(Point3(0, 3, 0)));
    node->SetSelected(true);
    AmbientTmEnumerator* walker = Walk(composite);
    ASSERT_TRUE(walker->TmIsValid());
    EXPECT_TRUE(ChainIs(*walker, {composite, node}));
    EXPECT_TRUE(SameTM(walker->AmbientTm(), TransMatrix(Point3(0, 3, 0))));
    delete walker;
}

// Through an enclosing composite that holds the object as a selected
// component, the component's transform (at time 0) applies first, then the
// node's: a point of the inner composite lands where the two placements put it.
TEST_F(NodeWalkersTest, EnclosingCompositesComposeInnermostFirst) {
    INode* node = nullptr;
    EditableComposite* outer = MakeComposite(&node, L"Outer", TransMatrix(Point3(10, 0, 0)));
    node->SetSelected(true);
    auto* inner = new EditableComposite();
    AddPart(*outer, new Solid(), L"Other", TransMatrix(Point3(0, 0, 5)));
    const int at = AddPart(*outer, new Pipeline(inner), L"Inner", RotateZMatrix(kQuarter));
    outer->SelectOp(at, 1);
    GetCOREInterface()->SetTime(70);  // the component's transform is read at time 0

    AmbientTmEnumerator* walker = Walk(inner);
    ASSERT_TRUE(walker->TmIsValid());
    EXPECT_TRUE(ChainIs(*walker, {inner, outer, node}));
    const Matrix3 ambient = walker->AmbientTm();
    EXPECT_TRUE((Point3(1, 0, 0) * ambient).Equals(Point3(10, 1, 0), 1e-4f));
    EXPECT_TRUE(SameTM(ambient, RotateZMatrix(kQuarter) * TransMatrix(Point3(10, 0, 0))));
    delete walker;
}

// An enclosing composite that holds the object unselected cuts the branch
// off; held twice selected, the lower component number counts.
TEST_F(NodeWalkersTest, EnclosingCompositeMustHoldTheObjectSelected) {
    INode* node = nullptr;
    EditableComposite* outer = MakeComposite(&node, L"Outer");
    node->SetSelected(true);
    auto* inner = new EditableComposite();
    const int a = AddPart(*outer, inner, L"A", TransMatrix(Point3(1, 0, 0)));
    const int b = AddPart(*outer, inner, L"B", TransMatrix(Point3(2, 0, 0)));

    AmbientTmEnumerator* unselected = Walk(inner);
    EXPECT_FALSE(unselected->TmIsValid());
    delete unselected;

    outer->SelectOp(b, 1);
    outer->SelectOp(a, 1);
    AmbientTmEnumerator* twice = Walk(inner);
    ASSERT_TRUE(twice->TmIsValid());
    EXPECT_TRUE(SameTM(twice->AmbientTm(), TransMatrix(Point3(1, 0, 0))));
    delete twice;
}

// What a branch cut off had collected does not count for a later branch: an
// object that is a selected component of a composite shown by no selected
// node, and that is also shown by a selected node of its own, gets that
// node's transform alone.
TEST_F(NodeWalkersTest, AbandonedBranchesLeaveNothingBehind) {
    INode* outerNode = nullptr;
    EditableComposite* outer = MakeComposite(&outerNode, L"Outer", TransMatrix(Point3(0, 50, 0)));
    auto* inner = new EditableComposite();
    const int at = AddPart(*outer, inner, L"Inner", TransMatrix(Point3(7, 0, 0)));
    outer->SelectOp(at, 1);
    INode* own = MakeNode(inner, L"Own", TransMatrix(Point3(0, 0, 3)));
    own->SetSelected(true);

    AmbientTmEnumerator* walker = Walk(inner);
    ASSERT_TRUE(walker->TmIsValid());
    EXPECT_TRUE(ChainIs(*walker, {inner, own}));
    EXPECT_TRUE(SameTM(walker->AmbientTm(), TransMatrix(Point3(0, 0, 3))));
    delete walker;
}

// NodeEnum finds the node that shows the object itself, the first one the
// walk reaches, and nothing through a pipeline or an enclosing composite.
TEST_F(NodeWalkersTest, NodeEnumFindsOnlyDirectNodes) {
    auto* shown = new Solid();
    INode* first = MakeNode(shown, L"First");
    MakeNode(shown, L"Second");
    NodeEnum direct(shown);
    shown->DoEnumDependents(&direct);
    ASSERT_TRUE(direct.NodeIsValid());
    EXPECT_EQ(direct.Node(), first);

    auto* modified = new Solid();
    MakeNode(new Pipeline(modified), L"Modified");
    NodeEnum throughPipeline(modified);
    modified->DoEnumDependents(&throughPipeline);
    EXPECT_FALSE(throughPipeline.NodeIsValid());
    EXPECT_EQ(throughPipeline.Node(), nullptr);

    EditableComposite* outer = MakeComposite();
    auto* part = new Solid();
    AddPart(*outer, part, L"Part");
    NodeEnum throughComposite(part);
    part->DoEnumDependents(&throughComposite);
    EXPECT_FALSE(throughComposite.NodeIsValid());
}

}  // namespace

namespace {
// Counts the makers the walk shows it.
class CountingInstances : public AnyInstancesEnum {
public:
    int proc(ReferenceMaker* rmaker) override {
        ++visits;
        return AnyInstancesEnum::proc(rmaker);
    }
    int visits = 0;
};

class AnyInstancesTest : public scenetest::SceneTest {};
}  // namespace

// An object is instanced when a second node shows it, directly or through
// a pipeline, a composite (selected or not) or a leaf; the walk ends at that
// second node.
TEST_F(AnyInstancesTest, ASecondNodeShowingTheObjectInAnyWayIsAnInstance) {
    enum Second { kNone, kDirect, kPipeline, kComposite, kLeaf };
    struct Case {
        const char* what;
        Second second;
        bool instanced;
    } cases[] = {{"one node", kNone, false},
                 {"two nodes", kDirect, true},
                 {"a pipeline's node", kPipeline, true},
                 {"a composite's node", kComposite, true},
                 {"a leaf's node", kLeaf, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto* object = new Solid();
        INode* first = MakeNode(object, L"First");
        INode* second = nullptr;
        switch (k.second) {
            case kNone:
                break;
            case kDirect:
                second = MakeNode(object, L"Second");
                break;
            case kPipeline:
                second = MakeNode(new Pipeline(object), L"Second");
                break;
            case kComposite: {
                INode* node = nullptr;
                EditableComposite* composite = MakeComposite(&node, L"Second");
                AddPart(*composite, object, L"Shared");
                second = node;
                break;
            }
            case kLeaf:
                second = MakeNode(new SimpleLeaf(object, false), L"Second");
                break;
        }
        CountingInstances walk;
        object->DoEnumDependents(&walk);
        EXPECT_EQ(walk.anyInstances, k.instanced);
        EXPECT_TRUE(walk.firstNode == first || walk.firstNode == second);

        // A third node is never reached once two are found.
        INode* third = MakeNode(object, L"Third");
        CountingInstances again;
        object->DoEnumDependents(&again);
        EXPECT_TRUE(again.anyInstances);
        // The object, the first node, what stands between and the second node.
        EXPECT_EQ(again.visits, k.second == kNone || k.second == kDirect ? 3 : 4);
        CountingInstances fresh;
        third->DoEnumDependents(&fresh);  // a node: its own first node, nothing above
        EXPECT_FALSE(fresh.anyInstances);
        EXPECT_EQ(fresh.firstNode, third);
        for (INode* n : {third, second, first})
            if (n) TheScene().DeleteNode(n);
    }
}
