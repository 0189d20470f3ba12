// Undo and redo of an edit of several records (rename, select, remove, add)
// with each allocation failing in turn: the edit is undone (or redone) whole,
// or not at all and the entry is still there to try again.
#include "oom/FailingAllocator.h"

#include "component/ComponentIterator.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/Scene.h"
#include "simplecomposite/AssignedMtlIDRestore.h"
#include "simplecomposite/ToggleHiddenRestore.h"
#include "support/SceneSamples.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using tavlo::AssignedMtlIDRestore;

namespace fa = failing_allocator;

namespace {

using samples::SampleComposite;
using samples::SampleObject;

// What undo and redo change, column by column.
struct Column {
    const ReferenceTarget* object;
    const ReferenceTarget* control;
    std::wstring name;
    bool named, selected, hidden;
    bool operator==(const Column& o) const {
        return object == o.object && control == o.control && name == o.name && named == o.named &&
               selected == o.selected && hidden == o.hidden;
    }
};

std::vector<Column> Snapshot(SampleComposite& c) {
    // The material ID and where component 3 stands ride on a column of their own.
    const auto* moved = static_cast<const FixedMatrix3Control*>(c.GetReference(1, 3));
    const std::wstring extra = std::to_wstring(c.AssignedMtlID()) + L" " + std::to_wstring(moved->Value().GetTrans().y);
    std::vector<Column> columns{{nullptr, nullptr, extra, true, false, false}};
    for (int i = 0; i < c.NumRefCols(); ++i) {
        const wchar_t* name = i < c.Names().Count() ? c.Names()[i] : nullptr;
        columns.push_back({c.GetReference(0, i), c.GetReference(1, i), name ? name : L"", name != nullptr,
                           c.Selected()[i], c.Hidden()[i]});
    }
    return columns;
}

class UndoFailureTest : public ::testing::Test {
protected:
    void SetUp() override {
        samples::RegisterSampleClasses();
        // The first addition fills a cache of the library's that lasts: made
        // here, it is not taken for a leak.
        Make();
        Free();
    }
    void TearDown() override { theHold.Reset(); }

    // A composite of 10 in a scene, and one entry that renames, selects,
    // moves, hides, sets the material ID, removes and adds.
    void Make() {
        theHold.Reset();
        scene = std::make_unique<Scene>();
        composite = new SampleComposite();
        scene->CreateNode(composite, L"Block");
        for (int i = 0; i < 10; ++i) samples::AppendComponent(*composite, new SampleObject(i), float(i), L"Part");
        before = Snapshot(*composite);
        theHold.Begin();
        composite->RenameOp(2, L"Renamed");
        composite->SelectOp(3, 1);
        composite->TransformStart(0);
        Matrix3 partm, axis;
        Point3 by(0.0f, 5.0f, 0.0f);
        composite->Move(0, partm, axis, by);
        composite->HideOp(5, 1);
        auto* hide = new ToggleHiddenRestore(composite);
        hide->AddIndex(5);
        theHold.Put(hide);
        theHold.Put(new AssignedMtlIDRestore(composite, composite->AssignedMtlID(), 7));
        composite->AssignedMtlID() = 7;
        ComponentIterator* it = composite->MakeIterator();
        for (it->First(); !it->IsDone() && it->SubObjIndex() != 4; it->Next()) {}
        composite->Remove(*it);
        it->DeleteThis();
        Matrix3 value, parent, old;
        composite->Add(0, new SampleObject(99), WStr(L"Added"), value, parent, old, nullptr);
        theHold.Accept(L"Edit");
        after = Snapshot(*composite);
    }
    void Free() {
        theHold.Reset();
        scene.reset();
        theHold.Reset();
        before = after = std::vector<Column>();
    }

    std::unique_ptr<Scene> scene;
    SampleComposite* composite = nullptr;
    std::vector<Column> before, after;
};

}  // namespace

TEST_F(UndoFailureTest, UndoAndRedoHappenWholeOrNotAtAll) {
    for (const bool redo : {false, true}) {
        SCOPED_TRACE(redo ? "redo" : "undo");
        fa::RunEveryFailure({
            [&] {
                Make();
                if (redo) {
                    ASSERT_TRUE(theHold.Undo());
                }
            },
            [&] {
                if (redo)
                    theHold.Redo();
                else
                    theHold.Undo();
            },
            [&](long k, bool threw) {
                SCOPED_TRACE(k);
                EXPECT_FALSE(theHold.RestoreOrRedoing());
                const std::vector<Column> now = Snapshot(*composite);
                // Not at all: the entry is where it was, and works now.
                const bool undone = redo ? threw : !threw;
                EXPECT_TRUE(now == (undone ? before : after));
                EXPECT_EQ(theHold.NumUndoEntries(), undone ? 0 : 1);
                EXPECT_EQ(theHold.NumRedoEntries(), undone ? 1 : 0);
                if (undone) {
                    ASSERT_TRUE(theHold.Redo());
                    EXPECT_TRUE(Snapshot(*composite) == after);
                } else {
                    ASSERT_TRUE(theHold.Undo());
                    EXPECT_TRUE(Snapshot(*composite) == before);
                }
            },
            [&] { Free(); },
        });
        if (HasFatalFailure()) return;
    }
}
