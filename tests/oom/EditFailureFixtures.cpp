/*
 * Builds, dumps and checks the scene that the allocation-failure tests edit. Build leaves a
 * composite in block, and Dump flattens it into plain values that a test compares once an edit has
 * failed or finished. RunWarm drives a scenario's setUp, op, check and tearDown in that order, and
 * the Expect functions serve inside check. State is shared through block and through the global
 * hold, scene and editing interface, so TearDownScene has to run between scenarios.
 */
#include "oom/EditFailureFixtures.h"

#include "host/app/CoreInterface.h"
#include "host/foundation/ILoad.h"
#include "host/foundation/ISave.h"
#include "host/refs/Hold.h"
#include "host/scene/Control.h"
#include "host/scene/Scene.h"
#include "host/scene/SceneFile.h"
#include "simplecomposite/SimpleComposite.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace oomedit {

namespace {
Scene& TheScene() { return GetCOREInterface()->GetScene(); }

std::string ClassOf(ReferenceTarget* target) {
    if (!target) return "";
    WStr name;
    target->GetClassName(name);
    std::string narrow;
    for (wchar_t c : name.str()) narrow += static_cast<char>(c);
    return narrow;
}
}  // namespace

bool ColumnDump::operator==(const ColumnDump& o) const {
    // The object and controller compare by address, so an equal copy put in their place counts as
    // a change. The matrix compares bit for bit, without tolerance.
    return object == o.object && control == o.control && objectClass == o.objectClass && named == o.named &&
           name == o.name && selected == o.selected && hidden == o.hidden && std::memcmp(tm, o.tm, sizeof tm) == 0;
}

std::ostream& operator<<(std::ostream& os, const CompositeDump& d) {
    os << d.columns.size() << " columns, " << d.names << " names, ID " << d.mtlID << ":";
    for (const ColumnDump& c : d.columns) {
        os << "\n  " << c.object << " " << c.objectClass << " / " << c.control << " ";
        for (wchar_t ch : c.name) os << static_cast<char>(ch);
        os << (c.named ? "" : "(no name)") << (c.selected ? " sel" : "") << (c.hidden ? " hidden" : "") << " at "
           << c.tm[9] << "," << c.tm[10] << "," << c.tm[11];
    }
    return os;
}

CompositeDump Dump(samples::SampleComposite& block) {
    CompositeDump d;
    IRefArray& rows = block;
    const int n = rows.NumRefCols();
    for (int i = 0; i < n; ++i) {
        ColumnDump c;
        // Row 0 holds the components' objects and row 1 their controllers; either may be null,
        // which ClassOf turns into an empty class name.
        ReferenceTarget* object = rows.GetReference(0, i);
        ReferenceTarget* control = rows.GetReference(1, i);
        c.object = object;
        c.objectClass = ClassOf(object);
        c.control = control;
        // A missing name and an empty one stay distinct through the named flag.
        if (const wchar_t* name = block.ComponentName(i)) {
            c.named = true;
            c.name = name;
        }
        c.selected = block.IsSubObjSelected(i);
        c.hidden = block.IsSubObjHidden(i);
        Matrix3 tm;
        if (auto* ctrl = dynamic_cast<Control*>(control)) {
            Interval valid = FOREVER;
            ctrl->GetValue(0, &tm, valid, CTRL_RELATIVE);
        }
        // Four rows of three floats: row 3, the translation, lands in tm[9] to tm[11], which the
        // printer shows.
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 3; ++k) c.tm[r * 3 + k] = tm.GetRow(r)[k];
        d.columns.push_back(c);
    }
    d.names = block.Names().Count();
    d.mtlID = block.AssignedMtlID();
    return d;
}

long RunWarm(const failing_allocator::Scenario& s) {
    if (const char* only = std::getenv("TC_OOM_ONLY_K")) {
        // For a debugger: after the warming runs, only the k-th allocation fails, without checks.
        for (int warm = 0; warm < 2; ++warm) {
            s.setUp();
            s.op();
            s.check(0, false);
            s.tearDown();
        }
        s.setUp();
        // Armed only after setUp and disarmed before tearDown, so the failure can strike nowhere
        // but in op.
        failing_allocator::FailAt(std::atol(only));
        try {
            s.op();
        } catch (const std::bad_alloc&) {}
        failing_allocator::Disarm();
        s.tearDown();
        return 0;
    }
    s.setUp();
    s.op();
    s.check(0, false);
    s.tearDown();
    return failing_allocator::RunEveryFailure(s);
}

void OomEditTest::SetUp() {
    samples::RegisterSampleClasses();
    TearDownScene();
}

void OomEditTest::TearDown() { TearDownScene(); }

void OomEditTest::Build(int count, Object* (*make)(int), int selectEvery, samples::SampleComposite* composite) {
    // Comes before block is assigned, because the tear-down nulls it.
    TearDownScene();
    block = composite ? composite : new samples::SampleComposite();
    for (int i = 0; i < count; ++i) {
        WStr name;
        name.printf(L"Part%03d", i);
        Object* object = make ? make(i) : new samples::SampleObject(i);
        samples::AppendComponent(*block, object, static_cast<float>(i), name.data());
        // Column 0 is both selected and hidden whatever selectEvery is, which must not be 0. With
        // 100 components and 7, 15 are selected; 0 and 77 are also hidden, leaving 13 both visible
        // and selected.
        if (i % selectEvery == 0) block->SelectOp(i, 1);
        if (i % 11 == 0) block->HideOp(i, 1);
    }
    TheScene().CreateNode(block, L"Block");
}

void OomEditTest::TearDownScene() {
    SimpleComposite::ip = nullptr;
    // The history goes before the scene, since its records may refer to the scene's objects.
    theHold.Reset();
    TheScene().Clear();
    block = nullptr;
}

void OomEditTest::ExpectHoldClosed(long k) {
    EXPECT_FALSE(theHold.Holding()) << "allocation " << k << ": the hold is left open";
    EXPECT_FALSE(theHold.IsSuspended()) << "allocation " << k << ": the hold is left suspended";
    EXPECT_EQ(theHold.NumOpenRecords(), 0) << "allocation " << k;
    // Still records: a later edit is undoable.
    theHold.Begin();
    EXPECT_TRUE(theHold.Holding()) << "allocation " << k;
    // Cancelled rather than accepted, so this probe adds no undo entry.
    theHold.Cancel();
}

void OomEditTest::ExpectUsable(long k, const CompositeDump& first) {
    ISave save;
    ASSERT_EQ(SceneFile::Save(TheScene(), save), IO_OK) << "allocation " << k;
    // Taken before the undo below: the reload is compared with the edited scene, not with first.
    const std::vector<unsigned char> bytes = save.Bytes();
    while (theHold.Undo()) {}
    // Covers only recorded edits; after an unrecorded one that finished, the caller passes the
    // present dump as first.
    EXPECT_EQ(Dump(*block), first) << "allocation " << k << ": undo all";
    Scene loaded;
    ILoad load(bytes);
    WStr message;
    ASSERT_EQ(SceneFile::Load(load, loaded, &message), IO_OK) << "allocation " << k;
    ISave again;
    ASSERT_EQ(SceneFile::Save(loaded, again), IO_OK) << "allocation " << k;
    EXPECT_TRUE(again.Bytes() == bytes) << "allocation " << k << ": saves to other bytes after a reload";
}

}  // namespace oomedit

namespace oomedit {

// Weaker than ExpectUsable: it neither undoes nor compares bytes, so it suits a column without
// name or controller, which the load repairs.
void OomEditTest::ExpectLoads(long k) {
    ISave save;
    ASSERT_EQ(SceneFile::Save(TheScene(), save), IO_OK) << "allocation " << k;
    Scene loaded;
    const std::vector<unsigned char> bytes = save.Bytes();
    ILoad load(bytes);
    ASSERT_EQ(SceneFile::Load(load, loaded), IO_OK) << "allocation " << k;
}

}  // namespace oomedit
