#include "simplecomposite/GeometryCache.h"

#include "host/foundation/BitArray.h"
#include "host/foundation/Types.h"
#include "host/geometry/Mesh.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using scenetest::EditableComposite;
using scenetest::Solid;
using tavlo::GeometryCache;
using tavlo::PendingChanges;

// A cache over named caches of its own, for a composite of three components.
class GeometryCacheTest : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        composite = MakeComposite();
        for (const wchar_t* name : {L"A", L"B", L"C"}) AddPart(*composite, new Solid(), name);
        cache = std::make_unique<GeometryCache>(
            *composite, GeometryCache::Named{objValid, meshCache, meshValid, shapeValid, operandFlags, classifying,
                                             bboxCache, bboxValid});
    }
    void FillNamed() {
        objValid = meshValid = shapeValid = bboxValid = FOREVER;
        operandFlags = 0x15;
        bboxCache = Box3(Point3(0, 0, 0), Point3(1, 1, 1));
        cache->pickTreeValid = FOREVER;
    }
    // Every cache laid out as for the composite now, nothing pending.
    void StartAll() {
        const std::uint64_t stamp = composite->hiddenBits.Stamp();
        for (PendingChanges* p :
             {&cache->meshLayout.pending, &cache->boxPending, &cache->pickPending, &cache->displayPending})
            p->Start(FOREVER, stamp);
    }
    std::vector<bool> Known() const {
        return {cache->meshLayout.pending.known, cache->boxPending.known, cache->pickPending.known,
                cache->displayPending.known};
    }

    EditableComposite* composite = nullptr;
    Interval objValid, meshValid, shapeValid, bboxValid;
    Mesh meshCache;
    unsigned int operandFlags = 0;
    bool classifying = false;
    Box3 bboxCache;
    std::unique_ptr<GeometryCache> cache;
};

// What an invalidation forgets, by its part mask: the validities and the
// classification always, the boxes (and the pick tree's validity) only for
// the parts 0x1002; while classifying nothing.
TEST_F(GeometryCacheTest, InvalidationForgetsByPart) {
    struct Case {
        PartID part;
        bool classifying;
        bool validitiesGo;
        bool boxesGo;
    };
    const Case cases[] = {
        {PART_GEOM, false, true, true},    {0x1000, false, true, true},      {PART_ALL, false, true, true},
        {PART_SELECT, false, true, false}, {PART_MTLID, false, true, false}, {PART_ALL, true, false, false},
    };
    for (const Case& c : cases) {
        FillNamed();
        classifying = c.classifying;
        cache->Invalidate(c.part);
        EXPECT_EQ(objValid.Empty(), c.validitiesGo) << c.part;
        EXPECT_EQ(meshValid.Empty(), c.validitiesGo) << c.part;
        EXPECT_EQ(shapeValid.Empty(), c.validitiesGo) << c.part;
        EXPECT_EQ(operandFlags == 0, c.validitiesGo) << c.part;
        EXPECT_EQ(bboxCache.IsEmpty(), c.boxesGo) << c.part;
        EXPECT_EQ(bboxValid.Empty(), c.boxesGo) << c.part;
        EXPECT_EQ(cache->pickTreeValid.Empty(), c.boxesGo) << c.part;
    }
}

// A component that moved, or whose vertices did, is noted for the updates,
// and the layouts then survive the invalidation that follows; any other
// change, or one too many targets, leaves only a rebuild.
TEST_F(GeometryCacheTest, OnlyPlacementsAndVerticesAreTakenIn) {
    ReferenceTarget* object = composite->GetReference(0, 1);
    ReferenceTarget* control = composite->GetReference(1, 1);
    EXPECT_FALSE(cache->NoteChange(control, true, PART_ALL)) << "nothing laid out yet";

    StartAll();
    EXPECT_FALSE(cache->NoteChange(object, false, PART_TOPO));
    EXPECT_FALSE(cache->NoteChange(object, false, 0));
    EXPECT_TRUE(cache->NoteChange(object, false, PART_GEOM));
    EXPECT_TRUE(cache->NoteChange(control, true, PART_ALL));
    EXPECT_TRUE(cache->NoteChange(control, true, PART_ALL));  // told twice, noted once
    EXPECT_EQ(cache->boxPending.targets, (std::vector<ReferenceTarget*>{object, control}));
    {
        const GeometryCache::KeepingLayouts keep(*cache, true);
        cache->Invalidate(PART_GEOM);
    }
    EXPECT_EQ(Known(), std::vector<bool>(4, true));
    std::vector<int> columns;
    ASSERT_TRUE(cache->ColumnsOf(cache->boxPending.targets, columns));
    EXPECT_EQ(columns, std::vector<int>{1});

    cache->Invalidate(PART_GEOM);
    EXPECT_EQ(Known(), std::vector<bool>(4, false));

    StartAll();
    std::vector<Solid> others(PendingChanges::kMaxChanged);
    bool noted = true;
    for (Solid& other : others) noted = cache->NoteChange(&other, false, PART_GEOM);
    EXPECT_TRUE(noted);
    EXPECT_FALSE(cache->NoteChange(object, false, PART_GEOM));
    EXPECT_EQ(Known(), std::vector<bool>(4, false));
}

// A cache may be updated only while it was laid out for the same columns,
// the same hidden flags and a time inside what it noted.
TEST_F(GeometryCacheTest, UpdatesNeedTheSameColumnsFlagsAndTime) {
    PendingChanges pending;
    pending.Start(Interval(0, 100), composite->hiddenBits.Stamp());
    const int columns = composite->NumRefCols();
    EXPECT_TRUE(cache->Updatable(pending, columns, 50));
    EXPECT_FALSE(cache->Updatable(pending, columns, 101));
    EXPECT_FALSE(cache->Updatable(pending, columns - 1, 50));
    composite->hiddenBits.Set(0);  // written directly, as a derived class may
    EXPECT_FALSE(cache->Updatable(pending, columns, 50));
    pending.Start(Interval(0, 100), composite->hiddenBits.Stamp());
    EXPECT_TRUE(cache->Updatable(pending, columns, 50));
    pending.Forget();
    EXPECT_FALSE(cache->Updatable(pending, columns, 50));
}

// The selected columns follow changes at their end and are made again
// after bits written any other way.
TEST_F(GeometryCacheTest, SelectedColumnsFollowTheBits) {
    BitArray& sel = composite->selBits;
    EXPECT_TRUE(cache->SelectedColumns(sel).empty());
    for (int i : {0, 2}) {
        ASSERT_TRUE(cache->SelectedColumnsCurrent(sel));
        sel.Set(i);
        cache->SelectionChanged(sel, i, false, true);
    }
    EXPECT_TRUE(cache->SelectedColumnsCurrent(sel));
    EXPECT_EQ(cache->SelectedColumns(sel), (std::vector<int>{0, 2}));
    sel.Set(1);  // not at the end, and not told
    EXPECT_FALSE(cache->SelectedColumnsCurrent(sel));
    EXPECT_EQ(cache->SelectedColumns(sel), (std::vector<int>{0, 1, 2}));
    sel.Clear(2);
    cache->SelectionChanged(sel, 2, true, false);
    EXPECT_EQ(cache->SelectedColumns(sel), (std::vector<int>{0, 1}));
}

}  // namespace
