// The editing operations when an allocation fails, for every allocation of
// each: they either fail as a whole, leaving the composite, the hold and the
// scene as they were, or finish and leave all of it usable; nothing leaks.
#include "oom/EditFailureFixtures.h"
#include "oom/FailingAllocator.h"

#include "component/ComponentIterator.h"
#include "host/app/CommandPanel.h"
#include "host/app/CoreInterface.h"
#include "host/app/IObjParam.h"
#include "host/geometry/Mesh.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/Scene.h"
#include "host/windows/ICustButton.h"
#include "host/windows/WinApi.h"
#include "leaf/SimpleLeaf.h"
#include "materialids/ICompositeSubMtlAPI.h"
#include "resources/resource.h"
#include "support/MtlIdFixtures.h"
#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <memory>

namespace fa = failing_allocator;
using namespace oomedit;

namespace {

// Inside the caller's hold, as an edit command of a plug-in would: closed
// on success, cancelled when the edit lets an exception out.
bool AddInHold(SimpleComposite& block, Object* part) {
    theHold.Begin();
    bool ok = false;
    try {
        Matrix3 place = TransMatrix(Point3(0, 0, 2));
        Matrix3 composite;
        Matrix3 world;
        ok = block.Add(0, part, WStr(L"Part"), place, composite, world, nullptr);
    } catch (...) {
        theHold.Cancel();
        throw;
    }
    theHold.Accept(L"Add");
    return ok;
}

// The composite's parameters in the command panel: what opening them made
// and what the list shows.
int PanelPages() { return static_cast<int>(GetEditingInterface()->GetCommandPanel().Pages().size()); }

int ListCount() {
    if (!SimpleComposite::hParams2) return -1;
    HWND list = GetDlgItem(SimpleComposite::hParams2, IDC_COMPONENT_LIST);
    return static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
}

// The visible, named components of Build: every eleventh is hidden.
int ListedOfBuild(int count) {
    int listed = 0;
    for (int i = 0; i < count; ++i) listed += i % 11 == 0 ? 0 : 1;
    return listed;
}

class EditFailure : public OomEditTest {
protected:
    // The tear-down of a scenario that opened the parameters.
    void CloseParametersAndTearDown() {
        if (SimpleComposite::ip && block) block->EndEditParams(GetEditingInterface(), 1);
        TearDownScene();
    }
};

// Columns that fill the rows' room exactly: the next one grows both.
constexpr int kFullRows = 128;

// An object handed to Add, telling whether it was freed.
class Part : public samples::SampleObject {
public:
    explicit Part(bool* freed) : SampleObject(77), freed_(freed) { *freed_ = false; }
    ~Part() override { *freed_ = true; }

private:
    bool* freed_;
};

// 100 as the users' scenes have, and 128, which fills the rows' room.
TEST_F(EditFailure, AddIntoACompositeOfAHundred) {
    for (const int count : {100, kFullRows}) {
        SCOPED_TRACE(count);
        Part* part = nullptr;
        bool freed = false;
        CompositeDump before;
        long refused = 0;
        long total = RunWarm({
            [&] {
                Build(count);
                part = new Part(&freed);
                before = Dump(*block);
            },
            [&] { AddInHold(*block, part); },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                // A failed Add leaves the object with the caller, wherever it failed.
                ASSERT_FALSE(freed) << "allocation " << k << ": the object handed in was freed";
                const bool taken = part->HasDependents();
                if (!taken) {
                    ++refused;
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                    part->DeleteThis();
                    part = nullptr;
                } else {
                    EXPECT_FALSE(threw) << "allocation " << k << ": kept the object and reported a failure";
                    EXPECT_EQ(block->NumRefCols(), count + 1) << "allocation " << k;
                }
                ExpectUsable(k, before);
            },
            [&] { TearDownScene(); },
        });
        EXPECT_GT(total, 0);
        EXPECT_GT(refused, 0);
    }
}

// A plug-in filling a new column through the rows, inside its hold: a
// failure leaves no column behind, whole or partial.
TEST_F(EditFailure, ReferringThroughTheRowsIntoANewColumn) {
    Part* part = nullptr;
    bool freed = false;
    CompositeDump before;
    long total = RunWarm({
        [&] {
            Build(kFullRows);
            part = new Part(&freed);
            before = Dump(*block);
        },
        [&] {
            IRefArray& rows = *block;
            theHold.Begin();
            try {
                rows.MakeRefByID(FOREVER, 0, kFullRows, part);
            } catch (...) {
                theHold.Cancel();
                throw;
            }
            theHold.Accept(L"Refer");
        },
        [&](long k, bool threw) {
            ExpectHoldClosed(k);
            if (threw) {
                EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                // Undone with the hold, or never referred to: the caller's still.
                if (!freed && !part->HasDependents()) part->DeleteThis();
                ExpectUsable(k, before);
            } else {
                // A column filled this way has no name or controller: the
                // load puts that right, so it loads, to other bytes.
                EXPECT_EQ(block->NumRefCols(), kFullRows + 1) << "allocation " << k;
                ExpectLoads(k);
            }
            part = nullptr;
        },
        [&] { TearDownScene(); },
    });
    EXPECT_GT(total, 0);
}

// The announcement of a change that is done (Add's last step) cannot fail
// for memory when the target has a few dependents.
TEST_F(EditFailure, AnnouncingAChangeToAFewDependentsAllocatesNothing) {
    auto* shared = new samples::SampleObject(1);
    samples::SampleObject* users[3];
    for (auto*& user : users) {
        user = new samples::SampleObject(2);
        user->Refer(shared);
    }
    fa::FailAt(1);
    shared->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    fa::Disarm();
    EXPECT_FALSE(fa::Fired());
    for (auto* user : users) user->DeleteThis();
}

TEST_F(EditFailure, UndoAndRedoOfAnAdd) {
    CompositeDump before, after;
    long total = RunWarm({
        [&] {
            Build(100);
            before = Dump(*block);
            AddInHold(*block, new samples::SampleObject(77));
            after = Dump(*block);
        },
        [&] {
            theHold.Undo();
            theHold.Redo();
        },
        [&](long k, bool) {
            ExpectHoldClosed(k);
            // Undone whole or not at all, redone whole or not at all.
            const CompositeDump now = Dump(*block);
            EXPECT_TRUE(now == before || now == after) << "allocation " << k << "\n" << now;
            ExpectUsable(k, before);
        },
        [&] { TearDownScene(); },
    });
    EXPECT_GT(total, 0);
}

Object* Box(int) { return CreateBoxObject(1, 1, 1); }
Object* Square(int i) { return SplineWithIDs(1, 2, 3, static_cast<MtlID>(4 + i % 3)); }

// The number of visible components, each a box of 12 faces.
constexpr int kBoxes = 20;
int VisibleBoxFaces() {
    int visible = 0;
    for (int i = 0; i < kBoxes; ++i) visible += i % 11 == 0 ? 0 : 1;
    return 12 * visible;
}

// To a triangle mesh from boxes, and to a spline shape from squares.
TEST_F(EditFailure, ConversionToATriangleMesh) {
    struct Case {
        Object* (*make)(int);
        Class_ID to;
        int expected;  // faces or splines of the visible components
    };
    for (const Case& c :
         {Case{&Box, triObjectClassID, VisibleBoxFaces()}, Case{&Square, splineShapeClassID, VisibleBoxFaces() / 12}}) {
        SCOPED_TRACE(c.to == triObjectClassID ? "to a mesh" : "to a shape");
        Object* result = nullptr;
        CompositeDump before;
        long total = RunWarm({
            [&] {
                Build(kBoxes, c.make);
                before = Dump(*block);
            },
            [&] { result = block->ConvertToType(0, c.to); },
            [&](long k, bool threw) {
                if (!threw) {
                    ASSERT_NE(result, nullptr) << "allocation " << k << ": no result and no failure";
                    if (auto* tri = dynamic_cast<TriObject*>(result))
                        EXPECT_EQ(tri->GetMesh().getNumFaces(), c.expected) << "allocation " << k;
                    else if (auto* spline = dynamic_cast<SplineShape*>(result))
                        EXPECT_EQ(spline->GetShape().SplineCount(), c.expected) << "allocation " << k;
                    else
                        ADD_FAILURE() << "allocation " << k << ": a result of another kind";
                }
                EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                ExpectHoldClosed(k);
                ExpectUsable(k, before);
            },
            [&] {
                if (result) result->DeleteMe();
                result = nullptr;
                TearDownScene();
            },
        });
        EXPECT_GT(total, 0);
    }
}

TEST_F(EditFailure, CombiningMeshesAndShapes) {
    struct Case {
        Object* (*make)(int);
        bool shapes;
        int expected;  // faces or splines of the visible components
    };
    for (const Case& c : {Case{&Box, false, VisibleBoxFaces()}, Case{&Square, true, VisibleBoxFaces() / 12}}) {
        SCOPED_TRACE(c.shapes ? "shapes" : "meshes");
        CompositeDump before;
        int combined = -1;
        auto measure = [&] {
            if (c.shapes) {
                BezierShape shape;
                block->CombineComponentShapes(0, shape);
                return shape.SplineCount();
            }
            Mesh mesh;
            block->CombineComponentMeshes(0, mesh);
            return mesh.getNumFaces();
        };
        long total = RunWarm({
            [&] {
                Build(kBoxes, c.make);
                before = Dump(*block);
                combined = -1;
            },
            [&] { combined = measure(); },
            [&](long k, bool threw) {
                if (!threw) {
                    EXPECT_EQ(combined, c.expected) << "allocation " << k;
                }
                // Whatever the failure left in the caches answers right.
                EXPECT_EQ(measure(), c.expected) << "allocation " << k;
                EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                ExpectHoldClosed(k);
            },
            [&] { TearDownScene(); },
        });
        EXPECT_GT(total, 0);
    }
}

// With the parameters open too, where the clone refills the list.
TEST_F(EditFailure, CloningTenSelectedOfAHundred) {
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "parameters open" : "parameters closed");
        CompositeDump before;
        long total = RunWarm({
            [&] {
                Build(100, nullptr, 10);
                if (open) block->BeginEditParams(GetEditingInterface(), 0);
                before = Dump(*block);
            },
            [&] { block->CloneSelSubComponents(0); },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                if (threw) {
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                } else {
                    EXPECT_EQ(block->NumRefCols(), 110) << "allocation " << k << ": fewer clones and no failure";
                    EXPECT_EQ(theHold.NumUndoEntries(), 1) << "allocation " << k;
                }
                if (open) {
                    // The list shows the composite as it is now.
                    EXPECT_EQ(ListCount(), ListedOfBuild(100) + (threw ? 0 : 10)) << "allocation " << k;
                    block->EndEditParams(GetEditingInterface(), 1);
                }
                ExpectUsable(k, before);
            },
            [&] { CloseParametersAndTearDown(); },
        });
        EXPECT_GT(total, 0);
    }
}

// Inside the caller's hold, as the material editor would.
void SetMtlIDInHold(SimpleComposite& block, unsigned short id) {
    auto* ids = static_cast<ICompositeSubMtlAPI*>(block.GetInterface(I_COMPOSITE_SUBMTL));
    theHold.Begin();
    try {
        ids->SetMtlID(nullptr, id);
    } catch (...) {
        theHold.Cancel();
        throw;
    }
    theHold.Accept(L"Material ID");
}

TEST_F(EditFailure, SetMtlIDOnFiftyComponents) {
    CompositeDump before;
    IdSet idsBefore;
    long total = RunWarm({
        [&] {
            Build(50, &Box);
            before = Dump(*block);
            idsBefore = CombinedIDs(*block);
        },
        [&] { SetMtlIDInHold(*block, 3); },
        [&](long k, bool threw) {
            ExpectHoldClosed(k);
            if (threw) {
                EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                EXPECT_EQ(CombinedIDs(*block), idsBefore) << "allocation " << k;
            } else {
                EXPECT_EQ(CombinedIDs(*block), IdSet{3}) << "allocation " << k << ": some components left out";
            }
            ExpectUsable(k, before);
        },
        [&] { TearDownScene(); },
    });
    EXPECT_GT(total, 0);
}

// Outside any hold, as a script or another plug-in may call them: no undo
// entry either way, and a failure takes back what was given before it.
struct UnrecordedCase {
    const char* name;
    void (*give)(ICompositeSubMtlAPI& ids);
    IdSet after;  // the IDs of the visible components once it is done
};

TEST_F(EditFailure, MaterialIDsOutsideAHoldOnFiftyComponents) {
    const UnrecordedCase cases[] = {
        {"SetMtlID", [](ICompositeSubMtlAPI& ids) { ids.SetMtlID(nullptr, 3); }, IdSet{3}},
        {"SetSelFaceMtlID", [](ICompositeSubMtlAPI& ids) { ids.SetSelFaceMtlID(nullptr, 3, 1); }, IdSet{0, 3}},
    };
    for (const UnrecordedCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompositeDump before;
        IdSet idsBefore;
        long total = RunWarm({
            [&] {
                Build(50, &Box);
                before = Dump(*block);
                idsBefore = CombinedIDs(*block);
            },
            [&] { c.give(*static_cast<ICompositeSubMtlAPI*>(block->GetInterface(I_COMPOSITE_SUBMTL))); },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                EXPECT_EQ(theHold.NumUndoEntries(), 0) << "allocation " << k << ": an entry outside a hold";
                if (threw) {
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                    EXPECT_EQ(CombinedIDs(*block), idsBefore) << "allocation " << k;
                    ExpectUsable(k, before);
                } else {
                    EXPECT_EQ(CombinedIDs(*block), c.after) << "allocation " << k << ": some components left out";
                    ExpectUsable(k, Dump(*block));
                }
            },
            [&] { TearDownScene(); },
        });
        EXPECT_GT(total, 0);
    }
}

// Deleting a composite runs its destructor and its components' (their
// dependents are told on the way): nothing of that may throw. A deletion
// that is an edit of the scene may instead refuse as a whole.
struct DeletionCase {
    const char* name;
    bool mayRefuse;  // a scene edit outside a hold: refused with the scene as it was
    void (*remove)(Scene& scene, SimpleComposite& block);
};

TEST_F(EditFailure, DeletingACompositeOfAHundredWithItsNodes) {
    const DeletionCase cases[] = {
        {"its two nodes, outside a hold", true,
         [](Scene& scene, SimpleComposite&) {
             while (scene.NodeCount() > 0) scene.DeleteNode(scene.GetNode(0));
         }},
        {"the composite itself, its nodes told", false,
         [](Scene&, SimpleComposite& composite) { composite.DeleteMe(); }},
        {"its nodes in a hold, then the history discarded", true,
         [](Scene& scene, SimpleComposite&) {
             theHold.Begin();
             try {
                 while (scene.NodeCount() > 0) scene.DeleteNode(scene.GetNode(0));
             } catch (...) {
                 theHold.Cancel();
                 throw;
             }
             theHold.Accept(L"Delete");
             theHold.Reset();
         }},
    };
    Scene& scene = GetCOREInterface()->GetScene();
    // The checks of a refused deletion make once what the warming run, which
    // refuses nothing, never reaches: made here, it is not taken for a leak.
    Build(1);
    ExpectUsable(0, Dump(*block));
    TearDownScene();
    for (const DeletionCase& c : cases) {
        SCOPED_TRACE(c.name);
        CompositeDump before;
        RunWarm({
            [&] {
                Build(100);
                scene.CreateNode(block, L"Second");
                before = Dump(*block);
            },
            [&] { c.remove(scene, *block); },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                if (threw) {
                    // Refused: the scene edit either finishes or changes nothing.
                    EXPECT_TRUE(c.mayRefuse) << "allocation " << k << ": the deletion threw";
                    EXPECT_EQ(scene.NodeCount(), 2) << "allocation " << k;
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                    ExpectUsable(k, before);
                    return;
                }
                block = nullptr;  // gone
                for (int i = 0; i < scene.NodeCount(); ++i)
                    EXPECT_EQ(scene.GetNode(i)->GetObjectRef(), nullptr) << "allocation " << k;
                ExpectLoads(k);
            },
            [&] { TearDownScene(); },
        });
    }
}

// An object deleted outright while a composite refers to it: the composite
// is told from inside the deletion, which is a cleanup and must not fail.
// The component becomes a hole (no object, no controller) either way.
TEST_F(EditFailure, DeletingAComponentsObjectOutright) {
    const struct {
        const char* name;
        bool hold;
        bool destructor;  // deleted without being told first (DeleteThis)
    } cases[] = {
        {"DeleteMe outside a hold", false, false},
        {"DeleteMe in a hold", true, false},
        {"DeleteThis outside a hold", false, true},
    };
    constexpr int kColumn = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunWarm({
            [&] { Build(100); },
            [&] {
                IRefArray& rows = *block;
                auto* object = rows.GetReference(0, kColumn);
                if (c.hold) theHold.Begin();
                if (c.destructor)
                    object->DeleteThis();
                else
                    object->DeleteMe();
                if (c.hold) theHold.Accept(L"Delete");
            },
            [&](long k, bool threw) {
                EXPECT_FALSE(threw) << "allocation " << k << ": the deletion threw";
                if (threw && c.hold) theHold.Cancel();
                ExpectHoldClosed(k);
                IRefArray& rows = *block;
                EXPECT_EQ(rows.GetReference(0, kColumn), nullptr) << "allocation " << k;
                EXPECT_EQ(rows.GetReference(1, kColumn), nullptr) << "allocation " << k << ": its controller kept";
                ExpectLoads(k);
            },
            [&] { TearDownScene(); },
        });
    }
}

// A container told from inside a deletion that its object goes tells its
// own dependents in turn; one whose handler runs out of memory (a plug-in's
// may allocate) must not make the deletion fail. The container is emptied
// all the same.
TEST_F(EditFailure, DeletingAWrappedObjectWithADependentThatAllocates) {
    struct Case {
        const char* name;
        bool leaf;        // a leaf wrapping the object, else a composite of ten
        bool destructor;  // DeleteThis, else DeleteMe
    };
    const Case cases[] = {
        {"composite, DeleteMe", false, false},
        {"composite, DeleteThis", false, true},
        {"leaf, DeleteMe", true, false},
        {"leaf, DeleteThis", true, true},
    };
    constexpr int kColumn = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<hosttest::TestMaker> watcher;
        SimpleLeaf* leaf = nullptr;
        ReferenceTarget* object = nullptr;
        RunWarm({
            [&] {
                Build(10);
                watcher = std::make_unique<hosttest::TestMaker>(1);
                if (c.leaf) {
                    object = new samples::SampleObject(1);
                    leaf = new SimpleLeaf(static_cast<Object*>(object), false);
                    watcher->ReplaceReference(0, leaf);
                } else {
                    IRefArray& rows = *block;
                    object = rows.GetReference(0, kColumn);
                    watcher->ReplaceReference(0, block);
                }
                watcher->received.shrink_to_fit();  // its first message allocates
            },
            [&] {
                if (c.destructor)
                    object->DeleteThis();
                else
                    object->DeleteMe();
            },
            [&](long k, bool threw) {
                EXPECT_FALSE(threw) << "allocation " << k << ": the deletion threw";
                if (c.leaf) {
                    EXPECT_EQ(leaf->GetReference(1), nullptr) << "allocation " << k;
                } else {
                    IRefArray& rows = *block;
                    EXPECT_EQ(rows.GetReference(0, kColumn), nullptr) << "allocation " << k;
                    EXPECT_EQ(rows.GetReference(1, kColumn), nullptr) << "allocation " << k;
                }
                ExpectHoldClosed(k);
            },
            [&] {
                watcher.reset();  // the leaf goes with it
                leaf = nullptr;
                TearDownScene();
            },
        });
    }
}

// The component edits outside any hold (a script's or another plug-in's
// calls): none makes an undo entry, and each one either finishes or leaves
// the composite as it was. A failed Add leaves the object and the
// controller handed in the caller's, the controller's value untouched.
// What a caller hands to Add.
struct Handed {
    Object* object = nullptr;
    Control* control = nullptr;
};

void AddHanded(SimpleComposite& composite, Handed& handed, bool withControl) {
    handed.object = new samples::SampleObject(77);
    if (withControl) handed.control = NewDefaultMatrix3Controller();
    Matrix3 place = TransMatrix(Point3(0, 0, 2));
    Matrix3 parent = TransMatrix(Point3(1, 0, 0));
    Matrix3 world;
    composite.Add(0, handed.object, WStr(L"Part"), place, parent, world, handed.control);
}

TEST_F(EditFailure, ComponentEditsOutsideAHold) {
    struct Case {
        const char* name;
        void (*edit)(SimpleComposite& block, Handed& handed, ComponentIterator* at);  // at column 8
        int columns;  // the columns it leaves when it finishes
    };
    const Case cases[] = {
        {"Add", [](SimpleComposite& b, Handed& h, ComponentIterator*) { AddHanded(b, h, false); }, 101},
        {"Add with a controller", [](SimpleComposite& b, Handed& h, ComponentIterator*) { AddHanded(b, h, true); },
         101},
        {"Remove", [](SimpleComposite& b, Handed&, ComponentIterator* at) { b.Remove(*at); }, 100},
        {"SelectOp", [](SimpleComposite& b, Handed&, ComponentIterator*) { b.SelectOp(8, 1); }, 100},
        {"HideOp", [](SimpleComposite& b, Handed&, ComponentIterator*) { b.HideOp(8, 1); }, 100},
        {"RenameOp",
         [](SimpleComposite& b, Handed&, ComponentIterator*) { b.RenameOp(8, L"A rather longer name than before"); },
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompositeDump before;
        Handed handed;
        ComponentIterator* at = nullptr;
        RunWarm({
            [&] {
                Build(100);
                before = Dump(*block);
                handed = Handed();
                at = block->MakeIterator();
                for (at->First(); !at->IsDone() && at->SubObjIndex() != 8;) at->Next();
            },
            [&] { c.edit(*block, handed, at); },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                EXPECT_EQ(theHold.NumUndoEntries(), 0) << "allocation " << k << ": an entry outside a hold";
                if (threw) {
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                    if (handed.control) {
                        Matrix3 tm;
                        Interval valid = FOREVER;
                        handed.control->GetValue(0, &tm, valid, CTRL_RELATIVE);
                        EXPECT_EQ(tm.GetRow(3), Point3(0, 0, 0))
                            << "allocation " << k << ": the caller's controller moved";
                        EXPECT_FALSE(handed.control->HasDependents()) << "allocation " << k;
                        handed.control->DeleteThis();
                    }
                    if (handed.object) {
                        EXPECT_FALSE(handed.object->HasDependents()) << "allocation " << k;
                        handed.object->DeleteThis();
                    }
                    ExpectUsable(k, before);
                } else {
                    IRefArray& rows = *block;
                    EXPECT_EQ(rows.NumRefCols(), c.columns) << "allocation " << k;
                    ExpectLoads(k);
                }
                handed = Handed();
            },
            [&] {
                at->DeleteThis();
                TearDownScene();
            },
        });
    }
}

// A leaf given an ID tells its dependents; should one of them run out of
// memory, the leaf keeps the ID it had and the failure passes on.
TEST_F(EditFailure, LeafSetMtlIDWithADependentThatAllocates) {
    std::unique_ptr<hosttest::TestMaker> watcher;
    SimpleLeaf* leaf = nullptr;
    auto ids = [&] {
        IdSet set;
        bool incomplete = false;
        ICompositeSubMtlAPI& api = *leaf;
        api.GetMtlIDSet(nullptr, 0, set, incomplete);
        return set;
    };
    IdSet before;
    RunWarm({
        [&] {
            Build(1);
            leaf = new SimpleLeaf(new samples::SampleObject(1), false);
            watcher = std::make_unique<hosttest::TestMaker>(1);
            watcher->ReplaceReference(0, leaf);
            ICompositeSubMtlAPI& api = *leaf;
            api.SetMtlID(nullptr, 2);
            decltype(watcher->received)().swap(watcher->received);  // its next message allocates
            before = ids();
        },
        [&] {
            ICompositeSubMtlAPI& api = *leaf;
            api.SetMtlID(nullptr, 3);
        },
        [&](long k, bool threw) { EXPECT_EQ(ids(), threw ? before : IdSet{3}) << "allocation " << k; },
        [&] {
            watcher.reset();  // the leaf goes with it
            leaf = nullptr;
            before = IdSet();
            TearDownScene();
        },
    });
}

class PanelFailure : public OomEditTest {
protected:
    void TearDown() override {
        CloseAll();
        OomEditTest::TearDown();
    }
    void CloseAll() {
        IObjParam* ip = GetEditingInterface();
        if (SimpleComposite::ip && block) block->EndEditParams(ip, 1);
        for (HWND* page : {&SimpleComposite::hParams2, &SimpleComposite::hParams1}) {
            if (*page) ip->DeleteRollupPage(*page);
            *page = nullptr;
        }
    }
    void ExpectClosed(long k) {
        EXPECT_EQ(SimpleComposite::ip, nullptr) << "allocation " << k << ": the editing interface is kept";
        EXPECT_EQ(PanelPages(), 0) << "allocation " << k;
        for (HWND page : {SimpleComposite::hParams1, SimpleComposite::hParams2})
            EXPECT_TRUE(!page || IsWindow(page)) << "allocation " << k << ": a page destroyed and still named";
        EXPECT_EQ(SimpleComposite::moveMode, nullptr) << "allocation " << k;
        EXPECT_EQ(SimpleComposite::selectMode, nullptr) << "allocation " << k;
        EXPECT_EQ(CustButtonsOutstanding(), buttons) << "allocation " << k << ": custom buttons not released";
        EXPECT_EQ(DCsOutstanding(), 0) << "allocation " << k;
    }
    int buttons = 0;
};

TEST_F(PanelFailure, OpeningTheParameters) {
    CompositeDump before;
    long total = RunWarm({
        [&] {
            Build(100);
            before = Dump(*block);
            buttons = CustButtonsOutstanding();
        },
        [&] { block->BeginEditParams(GetEditingInterface(), 0); },
        [&](long k, bool threw) {
            if (threw) {
                ExpectClosed(k);
            } else {
                EXPECT_EQ(SimpleComposite::ip, GetEditingInterface()) << "allocation " << k;
                EXPECT_EQ(PanelPages(), 2) << "allocation " << k;
                EXPECT_EQ(ListCount(), ListedOfBuild(100)) << "allocation " << k;
                CloseAll();
                ExpectClosed(k);
            }
            EXPECT_EQ(Dump(*block), before) << "allocation " << k;
            ExpectHoldClosed(k);
        },
        [&] {
            CloseAll();
            TearDownScene();
        },
    });
    EXPECT_GT(total, 0);
}

TEST_F(PanelFailure, RefillingTheList) {
    CompositeDump before;
    long total = RunWarm({
        [&] {
            Build(100);
            buttons = CustButtonsOutstanding();
            block->BeginEditParams(GetEditingInterface(), 0);
            before = Dump(*block);
            block->SelectOp(1, 1);  // the list shows it at the refill
        },
        [&] { block->SetupUI2(); },
        [&](long k, bool threw) {
            EXPECT_EQ(DCsOutstanding(), 0) << "allocation " << k;
            EXPECT_EQ(CustButtonsOutstanding(), buttons) << "allocation " << k;
            // All of the list; failed, none of it or the list as it was
            // (the same count here), never a part.
            if (threw) {
                EXPECT_TRUE(ListCount() == 0 || ListCount() == ListedOfBuild(100)) << "allocation " << k;
            } else {
                EXPECT_EQ(ListCount(), ListedOfBuild(100)) << "allocation " << k;
            }
            // Whatever failed, the next refill shows the whole list.
            block->SetupUI2();
            EXPECT_EQ(ListCount(), ListedOfBuild(100)) << "allocation " << k;
            CloseAll();
            ExpectClosed(k);
            ExpectHoldClosed(k);
        },
        [&] {
            CloseAll();
            TearDownScene();
        },
    });
    EXPECT_GT(total, 0);
}

// At object level with the parameters open, giving the selection an ID also
// switches to the "Component" level; outside a hold either all of that
// happens or none of it.
TEST_F(PanelFailure, GivingTheSelectionAnIDAtObjectLevel) {
    IdSet idsBefore;
    RunWarm({
        [&] {
            Build(20, &Box);
            buttons = CustButtonsOutstanding();
            GetEditingInterface()->SetSubObjectLevel(0);  // the last run switched it
            block->BeginEditParams(GetEditingInterface(), 0);
            idsBefore = CombinedIDs(*block);
        },
        [&] {
            ICompositeSubMtlAPI& ids = *block;
            ids.SetSelFaceMtlID(nullptr, 3, 1);
        },
        [&](long k, bool threw) {
            ExpectHoldClosed(k);
            EXPECT_EQ(theHold.NumUndoEntries(), 0) << "allocation " << k;
            const int level = GetEditingInterface()->GetSubObjectLevel();
            if (threw) {
                EXPECT_EQ(CombinedIDs(*block), idsBefore) << "allocation " << k;
                EXPECT_EQ(level, 0) << "allocation " << k;
            } else {
                EXPECT_EQ(CombinedIDs(*block), (IdSet{0, 3})) << "allocation " << k;
                EXPECT_EQ(level, 1) << "allocation " << k;
            }
            CloseAll();
            ExpectClosed(k);
        },
        [&] {
            CloseAll();
            TearDownScene();
        },
    });
}

Scene& TheScene() { return GetCOREInterface()->GetScene(); }

// Attaching a node's object, or a composite's components, as one undo entry
// of its own: a failure leaves the composite, the scene and the history as
// they were.
TEST_F(EditFailure, AttachingANodeAndAComposite) {
    for (const bool composite : {false, true}) {
        SCOPED_TRACE(composite ? "a composite" : "a node's object");
        CompositeDump before;
        INode* other = nullptr;
        int nodes = 0;
        long total = RunWarm({
            [&] {
                Build(100);
                Object* object = nullptr;
                if (composite) {
                    auto* wheels = new samples::SampleComposite();
                    for (int i = 0; i < 5; ++i) samples::AppendComponent(*wheels, Box(i), 1.0f * i, L"Wheel");
                    object = wheels;
                } else {
                    object = new samples::SampleObject(5);
                }
                other = TheScene().CreateNode(object, L"Other");
                before = Dump(*block);
                nodes = TheScene().NodeCount();
            },
            [&] {
                Matrix3 tm;
                block->AttachObject(0, other, tm, true);
            },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                if (threw) {
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                    EXPECT_EQ(TheScene().NodeCount(), nodes) << "allocation " << k;
                    EXPECT_EQ(theHold.NumUndoEntries(), 0) << "allocation " << k;
                } else {
                    EXPECT_EQ(block->NumRefCols(), composite ? 105 : 101) << "allocation " << k;
                    EXPECT_EQ(TheScene().NodeCount(), nodes - 1) << "allocation " << k;
                }
                ExpectUsable(k, before);
            },
            [&] { TearDownScene(); },
        });
        EXPECT_GT(total, 0);
    }
}

// Extracting the selected components into nodes of their own, removed or
// hidden, as one undo entry.
TEST_F(EditFailure, ExtractingTheSelectedComponents) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "removed");
        CompositeDump before;
        int nodes = 0;
        long total = RunWarm({
            [&] {
                Build(100);
                block->BeginEditParams(GetEditingInterface(), 0);
                before = Dump(*block);
                nodes = TheScene().NodeCount();
            },
            [&] { block->ExtractOperands(0, TheScene().GetNode(0), false, hide); },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                if (threw) {
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                    EXPECT_EQ(TheScene().NodeCount(), nodes) << "allocation " << k;
                    EXPECT_EQ(theHold.NumUndoEntries(), 0) << "allocation " << k;
                } else {
                    // Every seventh of 100 is selected, every eleventh hidden: 13 go.
                    EXPECT_EQ(TheScene().NodeCount(), nodes + 13) << "allocation " << k;
                }
                block->EndEditParams(GetEditingInterface(), 1);
                ExpectUsable(k, before);
            },
            [&] { CloseParametersAndTearDown(); },
        });
        EXPECT_GT(total, 0);
    }
}

// The edits of the open parameters that open their own entry: the Delete
// key and a selection made in the list. A failure leaves no entry and the
// composite as it was.
TEST_F(EditFailure, DeletingAndSelectingWithTheParametersOpen) {
    struct Case {
        const char* name;
        void (*edit)(SimpleComposite&);
    };
    const Case cases[] = {
        {"Delete key", [](SimpleComposite&) { GetEditingInterface()->PressDeleteKey(); }},
        {"list selection",
         [](SimpleComposite& composite) {
             HWND list = GetDlgItem(SimpleComposite::hParams2, IDC_COMPONENT_LIST);
             for (WPARAM item = 0; item < 20; ++item) SendMessage(list, LB_SETSEL, item % 2, static_cast<LPARAM>(item));
             composite.DoSubObjSelectionFromList();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompositeDump before;
        long total = RunWarm({
            [&] {
                Build(100);
                block->BeginEditParams(GetEditingInterface(), 0);
                before = Dump(*block);
            },
            [&] { c.edit(*block); },
            [&](long k, bool threw) {
                ExpectHoldClosed(k);
                if (threw) {
                    EXPECT_EQ(Dump(*block), before) << "allocation " << k;
                    EXPECT_EQ(theHold.NumUndoEntries(), 0) << "allocation " << k;
                } else {
                    EXPECT_NE(Dump(*block), before) << "allocation " << k << ": nothing done, no failure";
                    EXPECT_EQ(theHold.NumUndoEntries(), 1) << "allocation " << k;
                }
                block->EndEditParams(GetEditingInterface(), 1);
                ExpectUsable(k, before);
            },
            [&] { CloseParametersAndTearDown(); },
        });
        EXPECT_GT(total, 0);
    }
}

}  // namespace
