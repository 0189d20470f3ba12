// Seeded random editing sequences: adds, nested adds, attached nodes and
// composites, removals, extractions (removing and hiding), selections,
// transforms, leaves, deleted nodes and renames, each one undo entry. After
// a sequence, undoing everything must give back the first scene exactly (its
// saved bytes, its nodes and every selection flag) and redoing everything the
// last one; then the history is discarded. A failing sequence is printed
// shrunk to the fewest steps that still fail.
//
// TC_UNDO_SEQUENCES sets the number of sequences (default 200) and
// TC_UNDO_SEED the first seed (default 1).
#include "component/ComponentIterator.h"
#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/scene/SetXFormPacket.h"
#include "leaf/SimpleLeaf.h"
#include "simplecomposite/OperandSelectionChangeRestore.h"
#include "support/SceneFixtures.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using samples::SampleComposite;
using samples::SampleObject;

// OpName's table follows this order, and the test draws a step as rng() % kOpCount, so kOpCount
// stays last. Adding or moving a value changes which operations an existing seed gives.
enum Op {
    kAdd,
    kNestedAdd,
    kAttachNode,
    kAttachComposite,
    kRemove,
    kExtract,
    kSelect,
    kTransform,
    kMakeLeaf,
    kDeleteNode,
    kRename,
    kOpCount
};

// Indexes the table without a range check: op must be at least 0 and below kOpCount, and a new Op
// needs its name at the same position.
const char* OpName(int op) {
    static const char* names[] = {"add",    "nested add", "attach node", "attach composite", "remove", "extract",
                                  "select", "transform",  "make leaf",   "delete node",      "rename"};
    return names[op];
}

// One step: what to do, and the seed of every choice it makes. A step
// chooses among what the scene holds when it runs, so any subset of a
// sequence is a sequence too.
struct Step {
    int op;
    // Run starts a new generator from it, so dropping other steps leaves this step's draws as they
    // were, though they may land on other objects in the changed scene.
    std::uint32_t seed;
};

std::string Describe(const std::vector<Step>& steps) {
    std::ostringstream os;
    for (const Step& s : steps) os << "\n  " << OpName(s.op) << " (seed " << s.seed << ")";
    return os.str();
}

// An unset or empty variable gives the fallback. Text that does not start with a number reads as
// 0.
int EnvInt(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

// What undo and redo must bring back.
struct Snapshot {
    std::vector<unsigned char> bytes;
    scenetest::SceneState scene;
    // One list per composite, in the order Composites() finds them, so a composite that changes
    // its place in that walk also counts as a difference.
    std::vector<std::vector<bool>> selections;
    bool operator==(const Snapshot& o) const {
        return bytes == o.bytes && scene == o.scene && selections == o.selections;
    }
};

// Every part starts with a space because Check appends the result directly after the word "in".
// More than one part can be named.
std::string Difference(const Snapshot& want, const Snapshot& got) {
    std::ostringstream os;
    if (want.bytes != got.bytes) os << " saved bytes (" << want.bytes.size() << " vs " << got.bytes.size() << ")";
    if (!(want.scene == got.scene)) os << " scene nodes";
    if (want.selections != got.selections) os << " selection flags";
    return os.str();
}

// Check drives the fixture: Build makes the first scene, Run plays each step, and Take records the
// state to compare before the steps, after them and after each full undo or redo.
class RandomUndoTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        samples::RegisterSampleClasses();
    }
    void TearDown() override {
        // The pointer is static and would outlive the test, so it is cleared here as well as at
        // the end of the extract step.
        SimpleComposite::ip = nullptr;
        SceneTest::TearDown();
    }

    // The first scene: a composite with a nested one, a loose composite to
    // attach and two loose objects.
    void Build() {
        // Without the reset, entries of an earlier sequence could still be undone, and undoing
        // everything would run past the scene built here. Build opens no hold of its own, so its
        // parts are the starting point and not a step.
        theHold.Reset();
        TheScene().Clear();
        block = new SampleComposite();
        blockNode = MakeNode(block, L"Block", TransMatrix(Point3(0, 0, 1)));
        auto* nested = new SampleComposite();
        AddPart(*nested, new SampleObject(1), L"Inner");
        AddPart(*block, nested, L"Nested", TransMatrix(Point3(2, 0, 0)));
        AddPart(*block, new SampleObject(2), L"Wheel");
        AddPart(*block, new SampleObject(3), L"Wheel2", RotateZMatrix(0.5f));
        auto* loose = new SampleComposite();
        AddPart(*loose, new SampleObject(4), L"Wheel");
        AddPart(*loose, new SampleObject(5), L"Door", TransMatrix(Point3(0, 1, 0)));
        // Column 1 is Door, the second part added, so attaching this composite also brings in a
        // hidden component.
        loose->HideOp(1, 1);
        MakeNode(loose, L"Loose block", TransMatrix(Point3(5, 0, 0)));
        MakeNode(new SampleObject(6), L"Crate", TransMatrix(Point3(0, 4, 0)));
        MakeNode(new SampleObject(7), L"Barrel");
    }

    // The composites the steps work on: the block and those nested in it.
    std::vector<SimpleComposite*> Composites() {
        std::vector<SimpleComposite*> found{block};
        // The list grows while it is walked, so the loop uses an index and reads the size again
        // each time; push_back could invalidate an iterator. At k = 0 the block adds its nested
        // composite, which is then searched at k = 1, and so on to any depth.
        for (std::size_t k = 0; k < found.size(); ++k) {
            ComponentIterator* it = found[k]->MakeIterator();
            for (it->First(); !it->IsDone(); it->Next())
                if (auto* inner = dynamic_cast<SimpleComposite*>(it->GetComponentObject())) found.push_back(inner);
            it->DeleteThis();
        }
        return found;
    }
    // Returns the column numbers the iterator reports, not positions in the walk. SelectOp,
    // RenameOp, GetReference and At are all given these numbers.
    static std::vector<int> Components(SimpleComposite& c) {
        std::vector<int> columns;
        ComponentIterator* it = c.MakeIterator();
        for (it->First(); !it->IsDone(); it->Next()) columns.push_back(it->SubObjIndex());
        it->DeleteThis();
        return columns;
    }
    // Scene nodes other than the block's, those showing a composite or not.
    std::vector<INode*> LooseNodes(bool composites) {
        std::vector<INode*> nodes;
        for (int i = 0; i < TheScene().NodeCount(); ++i) {
            INode* node = TheScene().GetNode(i);
            // A node without an object is skipped here; otherwise the cast below would give null
            // and list it among the nodes that show no composite.
            if (node == blockNode || !node->GetObjectRef()) continue;
            const bool composite = dynamic_cast<SimpleComposite*>(node->GetObjectRef()) != nullptr;
            if (composite == composites) nodes.push_back(node);
        }
        return nodes;
    }
    // The list must not be empty, or size() - 1 wraps to the largest size_t. Callers check first,
    // except for Composites(), which always holds the block. The standard leaves the
    // distribution's algorithm open, so a seed may choose differently with another standard
    // library.
    template <class T>
    static T Pick(std::mt19937& rng, const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(rng)];
    }
    // If no component has the column, the iterator comes back already done. The caller ends its
    // use with DeleteThis.
    static ComponentIterator* At(SimpleComposite& c, int column) {
        ComponentIterator* it = c.MakeIterator();
        for (it->First(); !it->IsDone() && it->SubObjIndex() != column; it->Next()) {}
        return it;
    }
    static Matrix3 RandomPlace(std::mt19937& rng) {
        std::uniform_real_distribution<float> d(-3.0f, 3.0f);
        return RotateZMatrix(d(rng)) * TransMatrix(Point3(d(rng), d(rng), d(rng)));
    }

    // The target and the name are drawn before the switch for every operation, used or not, so an
    // extra draw here would change what all existing seeds do. A step that finds nothing to work
    // on leaves before Begin, so no hold stays open and no empty entry is accepted.
    void Run(const Step& step) {
        std::mt19937 rng(step.seed);
        const std::vector<SimpleComposite*> composites = Composites();
        SimpleComposite& target = *Pick(rng, composites);
        const std::vector<int> columns = Components(target);
        Matrix3 blockTM = blockNode->GetObjectTM(0);
        WStr name;
        name.printf(L"Part%u", static_cast<unsigned>(rng() % 4));  // clashing names now and then
        switch (step.op) {
            case kAdd:
            case kNestedAdd: {
                theHold.Begin();
                Object* object = new SampleObject(static_cast<int>(rng() % 100));
                if (step.op == kNestedAdd) {
                    // The inner composite is filled while the hold is open and before it joins the
                    // target, so one entry covers both adds.
                    auto* inner = new SampleComposite();
                    AddPart(*inner, object, L"Deep", RandomPlace(rng));
                    object = inner;
                }
                AddPart(target, object, name, RandomPlace(rng));
                theHold.Accept(L"Add");
                break;
            }
            case kAttachNode: {
                const std::vector<INode*> nodes = LooseNodes(false);
                // Drawn before the branch, so both ways of attaching are tried with and without
                // consuming the node.
                const bool consume = rng() % 2 != 0;
                if (nodes.empty() || rng() % 3 == 0) {
                    // A node made and attached in one entry.
                    theHold.Begin();
                    INode* made = MakeNode(new SampleObject(8), name, RandomPlace(rng));
                    block->Add(0, made, blockTM, consume);
                    theHold.Accept(L"Create and attach");
                } else {
                    // Here Add is called with no hold open, while the branch above calls it inside
                    // one, so both situations are exercised. The node goes to the block, not to
                    // the picked target.
                    block->Add(0, Pick(rng, nodes), blockTM, consume);
                }
                break;
            }
            case kAttachComposite: {
                const std::vector<INode*> nodes = LooseNodes(true);
                if (!nodes.empty()) block->AttachObject(0, Pick(rng, nodes), blockTM, rng() % 2 != 0);
                break;
            }
            case kRemove: {
                if (columns.empty()) break;
                theHold.Begin();
                ComponentIterator* it = At(target, Pick(rng, columns));
                target.Remove(*it);
                it->DeleteThis();
                theHold.Accept(L"Delete Component");
                break;
            }
            case kExtract: {
                // The editing interface is set just for this call and cleared right after, so the
                // other steps run without one.
                SimpleComposite::ip = GetEditingInterface();
                block->ExtractOperands(0, blockNode, false, rng() % 2 != 0);
                SimpleComposite::ip = nullptr;
                break;
            }
            case kSelect: {
                if (columns.empty()) break;
                theHold.Begin();
                // The marker goes in ahead of the records that SelectOp puts, the same layout as a
                // pick of several components.
                theHold.Put(new OperandSelectionChangeRestore());
                const int picks = 1 + static_cast<int>(rng() % 3);
                // Three draws in four select and the rest deselect. The same column can be picked
                // again, so one entry may change a flag several times and undo must still reach
                // the value from before the first.
                for (int k = 0; k < picks; ++k) target.SelectOp(Pick(rng, columns), rng() % 4 != 0);
                theHold.Accept(L"Select Component");
                break;
            }
            case kTransform: {
                if (columns.empty()) break;
                IRefArray& rows = target;
                // Row 1 holds a component's transform control and row 0 its object. The cast is
                // unchecked, so the column must come from Components(target).
                auto* control = static_cast<Control*>(rows.GetReference(1, Pick(rng, columns)));
                theHold.Begin();
                SetXFormPacket set(idTM, RandomPlace(rng));
                control->SetValue(0, &set);
                theHold.Accept(L"Move");
                break;
            }
            case kMakeLeaf: {
                if (columns.empty()) break;
                IRefArray& rows = target;
                // Anything but a SampleObject, such as a nested composite, gives null here and the
                // step does nothing.
                auto* object = dynamic_cast<SampleObject*>(rows.GetReference(0, Pick(rng, columns)));
                if (!object) break;
                theHold.Begin();
                target.MakeLeaf(object, true);
                theHold.Accept(L"Make leaf");
                break;
            }
            case kDeleteNode: {
                // LooseNodes leaves out the block's node, so this step cannot delete the node and
                // composite that later steps and Take reach through blockNode and block.
                std::vector<INode*> nodes = LooseNodes(false);
                for (INode* n : LooseNodes(true)) nodes.push_back(n);
                if (nodes.empty()) break;
                theHold.Begin();
                TheScene().DeleteNode(Pick(rng, nodes));
                theHold.Accept(L"Delete");
                break;
            }
            case kRename: {
                if (columns.empty()) break;
                theHold.Begin();
                // One draw in five passes a null name, so losing a name is undone and redone too.
                target.RenameOp(Pick(rng, columns), rng() % 5 == 0 ? nullptr : name.data());
                theHold.Accept(L"Rename");
                break;
            }
        }
    }

    Snapshot Take() {
        Snapshot s;
        // The classification is a cache the file keeps; forgetting it first
        // makes the bytes depend on the scene alone.
        for (int i = 0; i < TheScene().NodeCount(); ++i)
            if (auto* c = dynamic_cast<SimpleComposite*>(TheScene().GetNode(i)->GetObjectRef())) Forget(*c);
        s.bytes = samples::SaveSceneBytes(TheScene());
        s.scene = scenetest::CaptureScene();
        for (SimpleComposite* c : Composites()) {
            std::vector<bool> bits;
            // Goes through all columns up to NumRefCols instead of the iterator's components, so a
            // stray flag on a column the iterator passes over is compared as well.
            for (int i = 0; i < c->NumRefCols(); ++i) bits.push_back(c->IsSubObjSelected(i));
            s.selections.push_back(bits);
        }
        return s;
    }
    // Goes down into nested composites, since the scene nodes looked at by Take show just the
    // outermost ones.
    static void Forget(SimpleComposite& c) {
        c.Invalidate(PART_ALL);
        ComponentIterator* it = c.MakeIterator();
        for (it->First(); !it->IsDone(); it->Next())
            if (auto* inner = dynamic_cast<SimpleComposite*>(it->GetComponentObject())) Forget(*inner);
        it->DeleteThis();
    }

    // Empty when the sequence holds, else what went wrong.
    std::string Check(const std::vector<Step>& steps) {
        Build();
        const Snapshot first = Take();
        if (first.bytes.empty()) return "the first scene does not save";
        for (const Step& step : steps) Run(step);
        const Snapshot last = Take();
        if (last.bytes.empty()) return "the last scene does not save";
        std::string failure;
        // The second round plays the same records again, which catches one that works once but
        // loses its state when undone or redone.
        for (int round = 0; round < 2 && failure.empty(); ++round) {
            // Runs until no entry is left. A step that changed the scene without recording it
            // shows up here, because nothing takes its change back.
            while (theHold.Undo()) {}
            const Snapshot undone = Take();
            if (!(undone == first)) failure = "undo all differs from the first scene in" + Difference(first, undone);
            if (!failure.empty()) break;
            while (theHold.Redo()) {}
            const Snapshot redone = Take();
            if (!(redone == last)) failure = "redo all differs from the last scene in" + Difference(last, redone);
        }
        theHold.Reset();
        TheScene().Clear();
        return failure;
    }

    // The fewest steps that still fail: the shortest failing prefix, then
    // every step that can go.
    std::vector<Step> Shrink(std::vector<Step> steps) {
        // Stops at the first prefix that fails: if 5 steps fail and the first 3 already do, those
        // 3 are kept. The full length is not run again because the caller knows it fails.
        for (std::size_t n = 1; n < steps.size(); ++n) {
            std::vector<Step> prefix(steps.begin(), steps.begin() + static_cast<long>(n));
            if (!Check(prefix).empty()) {
                steps = prefix;
                break;
            }
        }
        // After a removal i stays, since the next step has moved into its place: from a, b, c
        // where c alone fails, a goes, then b, both at i = 0. Any failure counts, even one unlike
        // the first. A step that was kept is not tried again, and at least one step remains.
        for (std::size_t i = 0; i < steps.size() && steps.size() > 1;) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<long>(i));
            if (!Check(fewer).empty())
                steps = fewer;
            else
                ++i;
        }
        return steps;
    }

    // Set by Build and valid until the scene is cleared at the end of Check; each run of Check
    // replaces both pointers.
    SampleComposite* block = nullptr;
    INode* blockNode = nullptr;
};

TEST_F(RandomUndoTest, UndoAllAndRedoAllGiveBackEveryScene) {
    const int sequences = EnvInt("TC_UNDO_SEQUENCES", 200);
    const auto firstSeed = static_cast<std::uint32_t>(EnvInt("TC_UNDO_SEED", 1));
    for (int k = 0; k < sequences; ++k) {
        // The seed alone decides the whole sequence, so a reported sequence 57 runs again by
        // itself with TC_UNDO_SEED=57 and TC_UNDO_SEQUENCES=1. The addition is unsigned and wraps
        // past the largest value.
        const std::uint32_t seed = firstSeed + static_cast<std::uint32_t>(k);
        std::mt19937 rng(seed);
        std::vector<Step> steps(1 + rng() % 12);
        // A braced list is evaluated from left to right, so the operation is always drawn before
        // the seed. The vector above has 1 to 12 steps.
        for (Step& s : steps) s = {static_cast<int>(rng() % kOpCount), static_cast<std::uint32_t>(rng())};
        const std::string failure = Check(steps);
        if (failure.empty()) continue;
        const std::vector<Step> shrunk = Shrink(steps);
        // Check runs once more on the shrunk steps because they may fail in another way than the
        // full sequence; both messages are printed.
        ADD_FAILURE() << "sequence " << seed << ": " << failure << "\nshrunk to " << shrunk.size() << " steps ("
                      << Check(shrunk) << "):" << Describe(shrunk);
        // The first failing sequence ends the test, so later seeds are not tried.
        return;
    }
}

}  // namespace
