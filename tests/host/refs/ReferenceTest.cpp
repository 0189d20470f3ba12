#include "host/refs/Reference.h"

#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

using hosttest::TestMaker;
using hosttest::TestTarget;

// ---- Links ----------------------------------------------------------------------

// A reference links both ways; a maker in two slots is one dependent with two links.
TEST(ReferenceLinkTest, LinksBothWays) {
    TestMaker maker(3);
    auto* t = new TestTarget();
    EXPECT_EQ(maker.ReplaceReference(0, t), REF_SUCCEED);
    EXPECT_EQ(maker.GetReference(0), t);
    EXPECT_EQ(t->Dependents(), std::vector<ReferenceMaker*>{&maker});
    EXPECT_EQ(maker.LinkCount(t), 1);

    EXPECT_EQ(maker.ReplaceReference(2, t), REF_SUCCEED);
    EXPECT_EQ(t->Dependents().size(), 1u);
    EXPECT_EQ(t->NumDependentLinks(), 2);
    EXPECT_EQ(maker.LinkCount(t), 2);

    // Referring again from the same slot changes nothing.
    EXPECT_EQ(maker.ReplaceReference(2, t), REF_SUCCEED);
    EXPECT_EQ(maker.LinkCount(t), 2);

    TestMaker other;
    other.ReplaceReference(0, t);
    EXPECT_EQ(t->Dependents(), (std::vector<ReferenceMaker*>{&maker, &other}));

    DependentIterator it(t);
    EXPECT_EQ(it.Next(), &maker);
    EXPECT_EQ(it.Next(), &other);
    EXPECT_EQ(it.Next(), nullptr);
    it.Reset();
    EXPECT_EQ(it.Next(), &maker);
    EXPECT_EQ(DependentIterator(nullptr).Next(), nullptr);
}

// Bad slots and null targets get a defined answer and link nothing.
TEST(ReferenceLinkTest, BadInput) {
    TestMaker maker(2);
    auto* t = new TestTarget();
    EXPECT_EQ(maker.ReplaceReference(-1, t), REF_FAIL);
    EXPECT_EQ(maker.MakeRefByID(FOREVER, -1, t), REF_FAIL);
    // A fixed table has no slot 5: the target must not be linked to a slot that does not exist.
    EXPECT_EQ(maker.ReplaceReference(5, t), REF_FAIL);
    EXPECT_FALSE(t->HasDependents());
    EXPECT_EQ(maker.LinkCount(t), 0);

    EXPECT_EQ(maker.DeleteReference(-1), REF_FAIL);
    EXPECT_EQ(maker.DeleteReference(2), REF_FAIL);
    EXPECT_EQ(maker.DeleteReference(0), REF_SUCCEED);  // already empty
    EXPECT_EQ(maker.ReplaceReference(0, nullptr), REF_SUCCEED);
    EXPECT_EQ(maker.GetReference(0), nullptr);
    t->DeleteThis();  // never referenced: still the test's
}

// A slot past the end of a growable table sizes it, with or without a target.
TEST(ReferenceLinkTest, PastTheEndSizesTable) {
    TestMaker maker(0, nullptr, true);
    EXPECT_EQ(maker.ReplaceReference(3, nullptr), REF_SUCCEED);
    EXPECT_EQ(maker.NumRefs(), 4);

    auto* t = new TestTarget();
    EXPECT_EQ(maker.ReplaceReference(6, t), REF_SUCCEED);
    EXPECT_EQ(maker.NumRefs(), 7);
    EXPECT_EQ(maker.GetReference(6), t);
    EXPECT_EQ(maker.LinkCount(t), 1);
}

// ---- Restoring a saved list ------------------------------------------------------

// Refuses a target tagged -1 (not its kind) and throws for one tagged 99.
class PickyMaker : public TestMaker {
public:
    explicit PickyMaker(int slots, bool growable = false) : TestMaker(slots, nullptr, growable) {}

protected:
    void SetReference(int i, RefTargetHandle target) override {
        const int tag = target ? static_cast<TestTarget*>(target)->tag : 0;
        if (tag == 99) throw std::runtime_error("bad slot");
        if (tag != -1) TestMaker::SetReference(i, target);
    }
};

// A loader's restore links every listed slot as ReplaceReference would and
// lets go of what a slot held before; a refusal stops at its slot, with the
// slots before it restored and done at the slot refused.
TEST(ReferenceRestoreTest, RestoresSlotsInOrder) {
    int gone = 0;
    auto* a = new TestTarget(0, &gone);
    auto* b = new TestTarget(0, &gone);
    auto* made = new TestTarget(0, &gone);  // what the maker made for itself
    PickyMaker maker(4);
    maker.ReplaceReference(2, made);
    ReferenceTarget* const targets[] = {a, nullptr, b, a};
    int done = -1;
    EXPECT_EQ(maker.RestoreReferences(targets, 4, false, done), REF_SUCCEED);
    EXPECT_EQ(done, 4);
    EXPECT_EQ(maker.GetReference(0), a);
    EXPECT_EQ(maker.GetReference(1), nullptr);
    EXPECT_EQ(maker.GetReference(2), b);
    EXPECT_EQ(maker.GetReference(3), a);
    EXPECT_EQ(maker.LinkCount(a), 2);
    EXPECT_EQ(a->Dependents(), std::vector<ReferenceMaker*>{&maker});
    EXPECT_EQ(gone, 1);                                                        // made: nothing refers to it any more
    EXPECT_EQ(maker.RestoreReferences(targets, 4, false, done), REF_SUCCEED);  // again: nothing changes
    EXPECT_EQ(maker.LinkCount(a), 2);

    struct Case {
        const char* what;
        int tag;       // of the target listed in slot 1
        int slots;     // the maker's
        bool growing;  // the maker's slots grow as they are set
        RefResult result;
        int done;
    };
    const Case cases[] = {
        {"all taken", 0, 3, false, REF_SUCCEED, 3},
        {"past the slots", 0, 1, false, REF_FAIL, 1},
        {"past the slots, growing", 0, 1, true, REF_SUCCEED, 3},
        {"not its kind", -1, 3, false, REF_FAIL, 1},
        {"not its kind, past the slots", -1, 1, true, REF_FAIL, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* first = new TestTarget(0);
        auto* second = new TestTarget(0);
        second->tag = c.tag;
        PickyMaker owner(c.slots, c.growing);
        ReferenceTarget* const list[] = {first, second, first};
        EXPECT_EQ(owner.RestoreReferences(list, 3, c.growing, done), c.result);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(owner.GetReference(0), first);
        EXPECT_EQ(owner.LinkCount(second), c.result == REF_SUCCEED ? 1 : 0);
        EXPECT_EQ(owner.LinkCount(first), c.result == REF_SUCCEED ? 2 : 1);
        if (c.result != REF_SUCCEED) {
            EXPECT_EQ(owner.GetReference(1), nullptr);
            EXPECT_FALSE(second->HasDependents());
            second->DeleteThis();  // never taken: still the caller's
        }
    }
}

// A loop, a throwing maker and a missing list stop the restore without a
// half-made link; under a hold every slot is undone and redone.
TEST(ReferenceRestoreTest, RefusalsAndUndo) {
    auto* maker = new TestTarget(2);
    TestMaker owner(1);
    owner.ReplaceReference(0, maker);
    auto* above = new TestTarget(1);
    above->ReplaceReference(0, maker);  // above depends on maker
    auto* leaf = new TestTarget(0);
    ReferenceTarget* const loop[] = {leaf, above};
    int done = -1;
    EXPECT_EQ(maker->RestoreReferences(loop, 2, false, done), REF_FAIL);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(maker->GetReference(0), leaf);
    EXPECT_EQ(maker->GetReference(1), nullptr);
    EXPECT_EQ(maker->LinkCount(above), 0);

    auto* throwing = new TestTarget(0);
    throwing->tag = 99;
    PickyMaker picky(2);
    ReferenceTarget* const list[] = {leaf, throwing};
    EXPECT_THROW(picky.RestoreReferences(list, 2, false, done), std::runtime_error);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(picky.LinkCount(leaf), 1);
    EXPECT_FALSE(throwing->HasDependents());
    throwing->DeleteThis();
    EXPECT_EQ(picky.RestoreReferences(nullptr, 2, false, done), REF_FAIL);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(picky.RestoreReferences(nullptr, 0, false, done), REF_SUCCEED);

    theHold.Reset();
    auto* other = new TestTarget(0);
    TestMaker held(2);
    ReferenceTarget* const both[] = {other, leaf};
    theHold.Begin();
    EXPECT_EQ(held.RestoreReferences(both, 2, false, done), REF_SUCCEED);
    theHold.Accept(L"restore");
    EXPECT_EQ(held.LinkCount(leaf), 1);
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(held.GetReference(0), nullptr);
    EXPECT_EQ(held.GetReference(1), nullptr);
    EXPECT_EQ(held.LinkCount(leaf), 0);
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(held.GetReference(0), other);
    EXPECT_EQ(held.GetReference(1), leaf);
    theHold.Reset();
    held.DeleteAllRefsFromMe();
    picky.DeleteAllRefsFromMe();
    owner.DeleteAllRefsFromMe();
    above->DeleteMe();
}

// ---- Ownership ------------------------------------------------------------------

// Dropping the last reference with delete intent deletes the target; without it the caller gets it back.
TEST(ReferenceOwnershipTest, LastReferenceDeletes) {
    int gone = 0;
    TestMaker maker(2);
    auto* a = new TestTarget(0, &gone);
    auto* b = new TestTarget(0, &gone);
    maker.ReplaceReference(0, a);
    maker.ReplaceReference(0, b);  // deleteOld
    EXPECT_EQ(gone, 1);

    EXPECT_EQ(maker.ReplaceReference(0, nullptr, 0), REF_SUCCEED);
    EXPECT_EQ(gone, 1);
    EXPECT_FALSE(b->HasDependents());
    maker.ReplaceReference(1, b);  // the caller may use it again
    EXPECT_EQ(maker.MakeRefByID(FOREVER, 1, nullptr), REF_SUCCEED);
    EXPECT_EQ(gone, 2);
}

// A target still referred to from elsewhere survives DeleteReference.
TEST(ReferenceOwnershipTest, SharedTargetSurvives) {
    int gone = 0;
    TestMaker first(2), second(1);
    auto* t = new TestTarget(0, &gone);
    first.ReplaceReference(0, t);
    first.ReplaceReference(1, t);
    second.ReplaceReference(0, t);

    EXPECT_EQ(first.DeleteReference(0), REF_SUCCEED);
    EXPECT_EQ(first.DeleteAllRefsFromMe(), REF_SUCCEED);
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(first.GetReference(1), nullptr);
    EXPECT_EQ(t->Dependents(), std::vector<ReferenceMaker*>{&second});

    second.DeleteReference(0);
    EXPECT_EQ(gone, 1);
}

// A destroyed maker releases its references; a chain of targets goes with it.
TEST(ReferenceOwnershipTest, MakerDestructionReleasesChain) {
    int gone = 0;
    auto* top = new TestTarget(1, &gone);
    auto* middle = new TestTarget(2, &gone);
    auto* leaf = new TestTarget(0, &gone);
    middle->ReplaceReference(0, leaf);
    middle->ReplaceReference(1, leaf);
    top->ReplaceReference(0, middle);
    {
        TestMaker maker(1, &gone);
        maker.ReplaceReference(0, top);
    }
    EXPECT_EQ(gone, 4);
}

// While A_LOCK_TARGET is set, dropping the last reference does not delete the target.
TEST(ReferenceOwnershipTest, LockTargetPreventsDeletion) {
    int gone = 0;
    TestMaker first, second;
    auto* t = new TestTarget(0, &gone);
    first.ReplaceReference(0, t);

    t->SetAFlag(A_LOCK_TARGET);
    first.DeleteReference(0);
    EXPECT_EQ(gone, 0);
    second.ReplaceReference(0, t);  // moved, as a replace under the lock does
    t->ClearAFlag(A_LOCK_TARGET);
    EXPECT_EQ(gone, 0);

    second.DeleteReference(0);
    EXPECT_EQ(gone, 1);
}

// ---- Deleting a referenced target ---------------------------------------------------

// DeleteMe and plain delete both tell each dependent once and clear every slot still pointing at the target.
TEST(ReferenceDeletionTest, DependentsToldAndSlotsCleared) {
    for (bool plainDelete : {false, true}) {
        int gone = 0;
        TestMaker twice(2), ignoring(1), dropping(1);
        dropping.dropOnDelete = true;
        auto* t = new TestTarget(0, &gone);
        twice.ReplaceReference(0, t);
        twice.ReplaceReference(1, t);
        ignoring.ReplaceReference(0, t);
        dropping.ReplaceReference(0, t);

        if (plainDelete)
            delete t;
        else
            t->DeleteMe();

        EXPECT_EQ(gone, 1) << plainDelete;
        for (TestMaker* m : {&twice, &ignoring, &dropping}) {
            EXPECT_EQ(m->Count(REFMSG_TARGET_DELETED), 1) << plainDelete;
            EXPECT_EQ(m->received.back().from, t);
            for (int i = 0; i < m->NumRefs(); ++i) EXPECT_EQ(m->GetReference(i), nullptr) << plainDelete;
            EXPECT_EQ(m->LinkCount(t), 0) << plainDelete;
        }
    }
}

// DeleteMe drops the target's own references, so what only it referred to goes too.
TEST(ReferenceDeletionTest, DeleteMeReleasesOwnReferences) {
    int gone = 0;
    TestMaker keeper;
    auto* parent = new TestTarget(2, &gone);
    auto* onlyChild = new TestTarget(0, &gone);
    auto* sharedChild = new TestTarget(0, &gone);
    parent->ReplaceReference(0, onlyChild);
    parent->ReplaceReference(1, sharedChild);
    keeper.ReplaceReference(0, sharedChild);

    parent->DeleteMe();
    EXPECT_EQ(gone, 2);
    EXPECT_EQ(sharedChild->Dependents(), std::vector<ReferenceMaker*>{&keeper});
}

// ---- Loops --------------------------------------------------------------------------

// A reference that would make a maker depend on itself is refused and changes nothing.
TEST(ReferenceLoopTest, LoopsRefused) {
    auto* a = new TestTarget(2);
    auto* b = new TestTarget(1);
    auto* c = new TestTarget(1);
    auto* side = new TestTarget(0);
    TestMaker owner;
    owner.ReplaceReference(0, a);
    a->ReplaceReference(0, b);
    b->ReplaceReference(0, c);

    EXPECT_EQ(a->ReplaceReference(1, a), REF_FAIL);  // itself
    EXPECT_EQ(b->ReplaceReference(0, a), REF_FAIL);  // two steps
    EXPECT_EQ(c->ReplaceReference(0, a), REF_FAIL);  // three steps
    EXPECT_EQ(c->ReplaceReference(0, b), REF_FAIL);
    EXPECT_EQ(b->GetReference(0), c);
    EXPECT_EQ(c->GetReference(0), nullptr);
    EXPECT_EQ(a->Dependents(), std::vector<ReferenceMaker*>{&owner});

    // Not a loop: two paths to the same target.
    EXPECT_EQ(c->ReplaceReference(0, side), REF_SUCCEED);
    EXPECT_EQ(a->ReplaceReference(1, side), REF_SUCCEED);
    EXPECT_EQ(side->NumDependentLinks(), 2);
}

// ---- NotifyDependents ---------------------------------------------------------------

// Each distinct dependent is told once, with this target reported unless another is named.
TEST(NotifyTest, EachDependentOnce) {
    TestMaker twice(2), once(1);
    auto* t = new TestTarget();
    auto* other = new TestTarget();
    twice.ReplaceReference(0, t);
    twice.ReplaceReference(1, t);
    once.ReplaceReference(0, t);

    EXPECT_EQ(t->NotifyDependents(FOREVER, 0x4, REFMSG_CHANGE), REF_SUCCEED);
    for (TestMaker* m : {&twice, &once}) {
        ASSERT_EQ(m->received.size(), 1u);
        EXPECT_EQ(m->received[0].from, t);
        EXPECT_EQ(m->received[0].message, REFMSG_CHANGE);
        EXPECT_EQ(m->received[0].part, 0x4u);
    }
    t->NotifyDependents(FOREVER, 0x4, REFMSG_CHANGE, NOTIFY_ALL, 1, other);
    EXPECT_EQ(once.received.back().from, other);
    other->DeleteThis();
}

// A class filter reaches only dependents of that super class.
TEST(NotifyTest, ClassFilter) {
    TestMaker plain;  // super class 0
    auto* geom = new TestTarget(1, nullptr, GEOMOBJECT_CLASS_ID);
    auto* shape = new TestTarget(1, nullptr, SHAPE_CLASS_ID);
    auto* t = new TestTarget();
    TestMaker holdsGeom, holdsShape;
    holdsGeom.ReplaceReference(0, geom);
    holdsShape.ReplaceReference(0, shape);
    plain.ReplaceReference(0, t);
    geom->ReplaceReference(0, t);
    shape->ReplaceReference(0, t);

    struct Case {
        SClass_ID filter;
        std::size_t plain, geom, shape;
    };
    for (const Case& c : {Case{NOTIFY_ALL, 1, 1, 1}, Case{GEOMOBJECT_CLASS_ID, 0, 1, 0}, Case{SHAPE_CLASS_ID, 0, 0, 1},
                          Case{CTRL_MATRIX3_CLASS_ID, 0, 0, 0}}) {
        plain.received.clear();
        geom->received.clear();
        shape->received.clear();
        t->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, c.filter);
        EXPECT_EQ(plain.received.size(), c.plain) << c.filter;
        EXPECT_EQ(geom->received.size(), c.geom) << c.filter;
        EXPECT_EQ(shape->received.size(), c.shape) << c.filter;
    }
}

// A change goes further up only when the dependent answers success or don't-care and propagate is on.
TEST(NotifyTest, PropagationByAnswer) {
    struct Case {
        RefResult reply;
        BOOL propagate;
        bool reachesTop;
    };
    const Case cases[] = {{REF_SUCCEED, 1, true}, {REF_DONTCARE, 1, true}, {REF_STOP, 1, false},
                          {REF_FAIL, 1, false},   {REF_INVALID, 1, false}, {REF_SUCCEED, 0, false}};
    for (const Case& c : cases) {
        TestMaker top;
        auto* middle = new TestTarget(1);
        auto* bottom = new TestTarget();
        top.ReplaceReference(0, middle);
        middle->ReplaceReference(0, bottom);
        middle->reply = c.reply;

        bottom->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE, NOTIFY_ALL, c.propagate);
        EXPECT_EQ(middle->received.size(), 1u) << c.reply << "/" << c.propagate;
        ASSERT_EQ(top.received.size(), c.reachesTop ? 1u : 0u) << c.reply << "/" << c.propagate;
        if (c.reachesTop) {
            EXPECT_EQ(top.received[0].from, middle);  // each level reports itself
        }
    }
}

// The part mask a dependent leaves is what goes further up; its siblings still get the mask as sent.
TEST(NotifyTest, PartMaskAsLeftByCallee) {
    TestMaker topOfFirst;
    auto* first = new TestTarget(1);
    TestMaker sibling;
    auto* bottom = new TestTarget();
    topOfFirst.ReplaceReference(0, first);
    first->ReplaceReference(0, bottom);
    sibling.ReplaceReference(0, bottom);
    first->onNotify = [](ReferenceTarget*, PartID& part, RefMessage) { part = 0x10; };

    bottom->NotifyDependents(FOREVER, 0x3, REFMSG_CHANGE);
    ASSERT_EQ(topOfFirst.received.size(), 1u);
    EXPECT_EQ(topOfFirst.received[0].part, 0x10u);
    ASSERT_EQ(sibling.received.size(), 1u);
    EXPECT_EQ(sibling.received[0].part, 0x3u);
}

// A dependent that lets go of the target while an earlier one is told is not told afterwards.
TEST(NotifyTest, DependentDroppedDuringNotification) {
    TestMaker first, second;
    auto* t = new TestTarget();
    first.ReplaceReference(0, t);
    second.ReplaceReference(0, t);
    first.onNotify = [&second](ReferenceTarget*, PartID&, RefMessage) { second.ReplaceReference(0, nullptr, 0); };

    t->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    EXPECT_EQ(first.received.size(), 1u);
    EXPECT_TRUE(second.received.empty());
}

// Dependents keep the order of their first link however many let go around
// them, and a maker linked twice stays until its last link goes; one that
// comes back goes last. Makers that let go (or are destroyed) while an
// earlier dependent is told are not told, even when so many go that the
// rest move.
TEST(NotifyTest, ManyDependentsLettingGo) {
    auto* t = new TestTarget();
    std::vector<std::unique_ptr<TestMaker>> makers;
    for (int i = 0; i < 64; ++i) {
        makers.push_back(std::make_unique<TestMaker>(2));
        makers.back()->ReplaceReference(0, t);
        if (i % 3 == 0) makers.back()->ReplaceReference(1, t);
    }
    const auto letGo = [&](int i) {
        makers[static_cast<std::size_t>(i)]->ReplaceReference(0, nullptr, 0);
        makers[static_cast<std::size_t>(i)]->ReplaceReference(1, nullptr, 0);
    };
    std::vector<ReferenceMaker*> expected;
    int links = 0;
    for (int i = 0; i < 64; ++i) {
        if (i % 4 != 0) {
            letGo(i);
        } else if (i % 3 == 0) {
            makers[static_cast<std::size_t>(i)]->ReplaceReference(1, nullptr, 0);  // one of its two links
        }
        if (i % 4 == 0) {
            expected.push_back(makers[static_cast<std::size_t>(i)].get());
            ++links;
        }
    }
    makers[1]->ReplaceReference(0, t);
    expected.push_back(makers[1].get());
    ++links;
    EXPECT_EQ(t->Dependents(), expected);
    EXPECT_EQ(t->NumDependentLinks(), links);
    EXPECT_TRUE(t->HasDependents());

    // The first one told drops every other dependent but makers[4], and
    // destroys makers[8] outright.
    makers[0]->onNotify = [&](ReferenceTarget*, PartID&, RefMessage) {
        for (int i = 12; i < 64; i += 4) letGo(i);
        letGo(1);
        makers[8].reset();
    };
    t->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    for (int i = 0; i < 64; ++i) {
        if (!makers[static_cast<std::size_t>(i)]) continue;
        EXPECT_EQ(makers[static_cast<std::size_t>(i)]->received.size(), i == 0 || i == 4 ? 1u : 0u) << i;
    }
    EXPECT_EQ(t->Dependents(), (std::vector<ReferenceMaker*>{makers[0].get(), makers[4].get()}));
    EXPECT_EQ(t->NumDependentLinks(), 2);
    makers[0]->onNotify = nullptr;
    letGo(4);
    letGo(0);  // the last link went with delete intent off: the target stays
    EXPECT_FALSE(t->HasDependents());
    t->DeleteThis();
}

// The dependency test flags every maker above the target, each once and
// told once, through a dependent that stops ordinary changes; what does not
// depend on the target stays unflagged. Without propagation only the direct
// dependents are reached.
TEST(NotifyTest, DependencyTestFlagsEveryMakerAbove) {
    auto* t = new TestTarget();
    auto* stopper = new TestTarget(1);
    stopper->reply = REF_STOP;
    stopper->ReplaceReference(0, t);
    TestMaker above(1), direct(1), aside(1);
    above.ReplaceReference(0, stopper);
    direct.ReplaceReference(0, t);
    aside.ReplaceReference(0, new TestTarget());
    std::vector<ReferenceMaker*> all{stopper, &above, &direct, &aside};
    const auto flagged = [&] {
        std::vector<bool> f;
        for (ReferenceMaker* m : all) f.push_back(m->TestAFlag(A_DEPENDENCY_TEST));
        for (ReferenceMaker* m : all) m->ClearAFlag(A_DEPENDENCY_TEST);
        return f;
    };

    t->NotifyDependents(FOREVER, 0, REFMSG_TEST_DEPENDENCY, NOTIFY_ALL, 1);
    EXPECT_EQ(flagged(), (std::vector<bool>{true, true, true, false}));
    EXPECT_FALSE(t->TestAFlag(A_DEPENDENCY_TEST));
    EXPECT_EQ(above.Count(REFMSG_TEST_DEPENDENCY), 1);
    t->NotifyDependents(FOREVER, 0, REFMSG_TEST_DEPENDENCY, NOTIFY_ALL, 0);
    EXPECT_EQ(flagged(), (std::vector<bool>{true, false, true, false}));
    // An ordinary change stops where it is stopped.
    t->NotifyDependents(FOREVER, 0, REFMSG_CHANGE);
    EXPECT_EQ(above.Count(REFMSG_CHANGE), 0);
}

// ---- DoEnumDependents ---------------------------------------------------------------

class RecordingProc : public DependentEnumProc {
public:
    int proc(ReferenceMaker* m) override {
        order.push_back(m);
        auto it = answers.find(m);
        return it == answers.end() ? DEP_ENUM_CONTINUE : it->second;
    }
    std::vector<ReferenceMaker*> order;
    std::unordered_map<ReferenceMaker*, int> answers;
};

// A diamond: bottom is referred to by left and right, both referred to by top and a plain maker.
struct Diamond {
    Diamond() {
        owner.ReplaceReference(0, top);
        top->ReplaceReference(0, left);
        top->ReplaceReference(1, right);
        left->ReplaceReference(0, bottom);
        right->ReplaceReference(0, bottom);
        watcher.ReplaceReference(0, right);
    }
    TestMaker owner;
    TestMaker watcher;
    TestTarget* top = new TestTarget(2);
    TestTarget* left = new TestTarget(1);
    TestTarget* right = new TestTarget(1);
    TestTarget* bottom = new TestTarget();
};

// The walk starts at the target and visits every maker above it exactly once.
TEST(EnumDependentsTest, VisitsEachOnce) {
    Diamond d;
    RecordingProc proc;
    EXPECT_EQ(d.bottom->DoEnumDependents(&proc), 0);
    ASSERT_FALSE(proc.order.empty());
    EXPECT_EQ(proc.order[0], d.bottom);
    const std::vector<ReferenceMaker*> everyone = {d.bottom, d.left, d.right, d.top, &d.owner, &d.watcher};
    EXPECT_EQ(proc.order.size(), everyone.size());
    for (ReferenceMaker* m : everyone) EXPECT_EQ(std::count(proc.order.begin(), proc.order.end(), m), 1);
    EXPECT_EQ(d.bottom->DoEnumDependents(nullptr), 0);

    // The same proc used for a second walk sees everyone again.
    proc.order.clear();
    EXPECT_EQ(d.bottom->DoEnumDependents(&proc), 0);
    EXPECT_EQ(proc.order.size(), everyone.size());
}

// Halt ends the walk at once and answers 1; skip leaves out that maker's dependents only.
TEST(EnumDependentsTest, HaltAndSkip) {
    {
        Diamond d;
        RecordingProc proc;
        proc.answers[d.left] = DEP_ENUM_HALT;
        EXPECT_EQ(d.bottom->DoEnumDependents(&proc), 1);
        EXPECT_EQ(proc.order.back(), d.left);
        EXPECT_EQ(std::count(proc.order.begin(), proc.order.end(), d.top), 0);
    }
    {
        Diamond d;
        RecordingProc proc;
        proc.answers[d.right] = DEP_ENUM_SKIP;
        proc.answers[d.left] = DEP_ENUM_SKIP;
        EXPECT_EQ(d.bottom->DoEnumDependents(&proc), 0);
        EXPECT_EQ(proc.order, (std::vector<ReferenceMaker*>{d.bottom, d.left, d.right}));
    }
    {
        Diamond d;
        RecordingProc proc;
        proc.answers[d.left] = DEP_ENUM_SKIP;  // top is still reached through right
        d.bottom->DoEnumDependents(&proc);
        EXPECT_EQ(std::count(proc.order.begin(), proc.order.end(), d.top), 1);
        EXPECT_EQ(std::count(proc.order.begin(), proc.order.end(), &d.owner), 1);
    }
    {
        Diamond d;
        RecordingProc proc;
        proc.answers[&d.watcher] = DEP_ENUM_HALT;  // a plain maker can halt too
        EXPECT_EQ(d.bottom->DoEnumDependents(&proc), 1);
    }
}

// ---- TransferReferences -------------------------------------------------------------

// Every transferable reference to the old target moves to the new one; with deleteOld the old one then goes.
TEST(TransferReferencesTest, MovesReferences) {
    int gone = 0;
    TestMaker first(2), second(1);
    auto* oldT = new TestTarget(0, &gone);
    auto* newT = new TestTarget(1, &gone);
    first.ReplaceReference(0, oldT);
    first.ReplaceReference(1, oldT);
    second.ReplaceReference(0, oldT);
    newT->ReplaceReference(0, oldT);  // the new target's own reference stays

    EXPECT_EQ(newT->TransferReferences(oldT, 1), REF_SUCCEED);
    EXPECT_EQ(first.GetReference(0), newT);
    EXPECT_EQ(first.GetReference(1), newT);
    EXPECT_EQ(second.GetReference(0), newT);
    EXPECT_EQ(newT->GetReference(0), oldT);
    EXPECT_EQ(oldT->Dependents(), std::vector<ReferenceMaker*>{newT});
    EXPECT_EQ(gone, 0);

    // Once nothing refers to it, deleteOld lets it go.
    auto* third = new TestTarget(0, &gone);
    third->TransferReferences(oldT, 1);
    EXPECT_EQ(newT->GetReference(0), third);
    EXPECT_EQ(gone, 1);
}

// A transfer that would close a loop fails and leaves that reference alone; bad arguments fail.
TEST(TransferReferencesTest, LoopAndBadArguments) {
    TestMaker owner, holdsLoopy;
    auto* above = new TestTarget(1);
    auto* oldT = new TestTarget();
    auto* loopy = new TestTarget(1);
    owner.ReplaceReference(0, above);
    above->ReplaceReference(0, oldT);
    holdsLoopy.ReplaceReference(0, loopy);
    loopy->ReplaceReference(0, above);

    // above would come to refer to loopy, which refers to above.
    EXPECT_EQ(loopy->TransferReferences(oldT, 1), REF_FAIL);
    EXPECT_EQ(above->GetReference(0), oldT);
    EXPECT_EQ(oldT->Dependents(), std::vector<ReferenceMaker*>{above});

    EXPECT_EQ(loopy->TransferReferences(nullptr), REF_FAIL);
    EXPECT_EQ(loopy->TransferReferences(loopy), REF_FAIL);
}

// The transfer reads a maker's slots only up to its last reference to the
// old target, whatever the number of slots after it.
TEST(TransferReferencesTest, StopsAtTheLastReferringSlot) {
    struct Counting : TestMaker {
        explicit Counting(int slots) : TestMaker(slots) {}
        ReferenceTarget* GetReference(int i) override {
            ++reads;
            return TestMaker::GetReference(i);
        }
        int reads = 0;
    };
    constexpr int kSlots = 10000;
    Counting maker(kSlots);
    auto* oldT = new TestTarget();
    auto* newT = new TestTarget();
    auto* other = new TestTarget();
    maker.ReplaceReference(3, oldT);
    maker.ReplaceReference(7, oldT);
    maker.ReplaceReference(9, other);
    maker.reads = 0;
    EXPECT_EQ(newT->TransferReferences(oldT, 1), REF_SUCCEED);
    EXPECT_EQ(maker.GetReference(3), newT);
    EXPECT_EQ(maker.GetReference(7), newT);
    EXPECT_EQ(maker.GetReference(9), other);
    EXPECT_LT(maker.reads, 100);
}

// A maker that refuses transfer for a slot keeps its reference.
TEST(TransferReferencesTest, CanTransferReferenceHonoured) {
    struct Refusing : TestMaker {
        BOOL CanTransferReference(int) override { return 0; }
    } refusing;
    TestMaker willing;
    auto* oldT = new TestTarget();
    auto* newT = new TestTarget();
    refusing.ReplaceReference(0, oldT);
    willing.ReplaceReference(0, oldT);
    newT->TransferReferences(oldT, 1);
    EXPECT_EQ(refusing.GetReference(0), oldT);
    EXPECT_EQ(willing.GetReference(0), newT);
}

}  // namespace
