// Picks through the tree of the components' boxes find exactly what the
// plain walk over every component finds: the same components, in the same
// order, with every combination of the selection filters and of stopping at
// the first hit, at object level too, and again after the composite changed.
// And they ask only the components near the region.
#include "host/graphics/DisplayFlags.h"
#include "host/objects/ModContext.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/SetXFormPacket.h"
#include "host/viewport/HitRecord.h"
#include "support/CompositeFixtures.h"
#include "support/DisplayFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A composite whose picks can be made to walk every component, the way
// they were made before the tree.
class PickComposite : public DisplayTestComposite {
public:
    bool plainWalk = false;
    int candidateCalls = 0;

protected:
    bool HitCandidates(TimeValue t, INode* inode, int type, int crossing, IPoint2* p, ViewExp* vpt,
                       std::vector<int>& candidates) override {
        ++candidateCalls;
        if (plainWalk) return false;
        return DisplayTestComposite::HitCandidates(t, inode, type, crossing, p, vpt, candidates);
    }
};

struct Region {
    const char* name;
    int type, crossing;
    std::vector<IPoint2> points;
};

// What one pick gives: the answer and the components logged, in order.
struct Picked {
    int result;
    std::vector<int> logged;
    bool operator==(const Picked& o) const { return result == o.result && logged == o.logged; }
};

void PrintTo(const Picked& p, std::ostream* os) {
    *os << p.result << " [";
    for (int i : p.logged) *os << i << ' ';
    *os << ']';
}

class PickTreeTest : public DisplayTest {
protected:
    void SetUp() override {
        DisplayTest::SetUp();
        UseTopView(vpt);
        // A grid of boxes of three sizes, some turned, with a circle, a nested
        // composite and an object without a box among them.
        for (int i = 0; i < 60; ++i) {
            const float x = -13.5f + 3.0f * static_cast<float>(i % 10), y = -7.5f + 3.0f * static_cast<float>(i / 10);
            const float size = 0.6f + 0.4f * static_cast<float>(i % 3);
            c->AddComponent(CreateBoxObject(size, size, 1),
                            RotateZMatrix(0.2f * static_cast<float>(i)) * TransMatrix(Point3(x, y, 0)));
        }
        c->AddComponent(CreateCircleShape(2.0f), TransMatrix(Point3(1, 1, 0)));
        auto* inner = new PickComposite();
        inner->AddComponent(CreateBoxObject(1, 1, 1), TransMatrix(Point3(0.5f, 0, 0)));
        inner->AddComponent(CreateBoxObject(1, 1, 1), TransMatrix(Point3(-0.5f, 0.5f, 0)));
        c->AddComponent(inner, TransMatrix(Point3(4.5f, -1.5f, 0)));
        c->AddComponent(new TestObject());
        for (int i = 0; i < c->NumRefCols(); i += 3) c->SetSelected(i);
        c->SetHidden(7);
        c->SetHidden(31);
    }
    void TearDown() override {
        c->DeleteThis();
        DisplayTest::TearDown();
    }

    Picked Pick(TimeValue t, const Region& r, int flags, bool plain, bool componentLevel) {
        c->plainWalk = plain;
        vpt.ClearSubObjHitList();
        std::vector<IPoint2> p = r.points;
        Picked out{componentLevel ? c->HitTest(t, &node, r.type, r.crossing, flags, p.data(), &vpt, &mc)
                                  : c->HitTest(t, &node, r.type, r.crossing, flags, p.data(), &vpt),
                   {}};
        HitLog& log = vpt.GetSubObjHitList();
        for (int i = 0; i < log.Count(); ++i) out.logged.push_back(c->SubObjectIndex(log.Get(i)));
        c->plainWalk = false;
        return out;
    }

    // Every region against every flag combination, at both levels, by the
    // tree and by the plain walk; answers how many picks hit something.
    // Points are tried every step pixels.
    int ExpectSameAsPlainWalk(TimeValue t, int step = 19) {
        std::vector<Region> regions;
        for (int y = 5; y < 200; y += step)
            for (int x = 3; x < 300; x += step + step / 2) regions.push_back({"point", POINT_RGN, 0, {IPoint2{x, y}}});
        regions.push_back({"window", RECT_RGN, 0, {IPoint2{40, 40}, IPoint2{200, 150}}});
        regions.push_back({"crossing", RECT_RGN, 1, {IPoint2{120, 60}, IPoint2{190, 90}}});
        regions.push_back({"circle", CIRCLE_RGN, 1, {IPoint2{150, 100}, IPoint2{170, 100}}});
        regions.push_back(
            {"fence", FENCE_RGN, 0, {IPoint2{50, 50}, IPoint2{250, 60}, IPoint2{150, 180}, IPoint2{-1, 0}}});
        const int flagSets[] = {0,
                                HIT_SELONLY,
                                HIT_UNSELONLY,
                                HIT_ABORTONHIT,
                                HIT_SELONLY | HIT_ABORTONHIT,
                                HIT_UNSELONLY | HIT_ABORTONHIT};
        int hits = 0;
        for (const Region& r : regions) {
            for (int flags : flagSets) {
                for (bool componentLevel : {true, false}) {
                    SCOPED_TRACE(std::string(r.name) + " at " + std::to_string(r.points[0].x) + "," +
                                 std::to_string(r.points[0].y) + " flags " + std::to_string(flags) +
                                 (componentLevel ? " component level" : " object level"));
                    const Picked plain = Pick(t, r, flags, true, componentLevel);
                    EXPECT_EQ(Pick(t, r, flags, false, componentLevel), plain);
                    if (plain.result) ++hits;
                }
            }
        }
        return hits;
    }

    ViewExp vpt{300, 200};
    INode node;
    ModContext mc;
    PickComposite* c = new PickComposite();
};

TEST_F(PickTreeTest, PicksFindWhatThePlainWalkFinds) {
    EXPECT_GT(ExpectSameAsPlainWalk(0), 50);  // the picks do meet components
    // Seen in perspective from an angle, with the node moved.
    vpt.getGW()->setPerspective(0.9f);
    vpt.getGW()->setView(Matrix3(Point3(1, 0, 0), Point3(0, 0.9f, 0.44f), Point3(0, -0.44f, 0.9f), Point3(0, 0, -40)));
    node.SetTMController(new FixedMatrix3Control(TransMatrix(Point3(1, 2, 0))));
    EXPECT_GT(ExpectSameAsPlainWalk(0), 10);
}

TEST_F(PickTreeTest, PicksFollowTheCompositeAsItChanges) {
    ExpectSameAsPlainWalk(0, 37);
    // A component moved through its controller.
    SetXFormPacket move(TransMatrix(Point3(0, 0, 0)), TransMatrix(Point3(1.5f, 0.5f, 0)));
    static_cast<Control*>(c->Controls()[12])->SetValue(0, &move);
    {
        SCOPED_TRACE("moved");
        ExpectSameAsPlainWalk(0, 37);
    }
    // Hidden and shown, selected and deselected: no box changes.
    c->SetHidden(7, false);
    c->SetHidden(20);
    c->SetSelected(4);
    c->SetSelected(0, false);
    {
        SCOPED_TRACE("flags");
        ExpectSameAsPlainWalk(0, 37);
    }
    // A component added behind the composite's back, one removed.
    c->AddComponent(CreateBoxObject(3, 3, 1), TransMatrix(Point3(0, 0, 0)));
    ComponentIterator* it = c->MakeIterator();
    for (it->First(); it->SubObjIndex() != 25; it->Next()) {}
    c->Remove(*it);
    it->DeleteThis();
    {
        SCOPED_TRACE("added and removed");
        ExpectSameAsPlainWalk(0, 37);
    }
    // A moving component, picked at two times.
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, TransMatrix(Point3(-6, 0, 0)));
    keyed->SetKey(100, TransMatrix(Point3(6, 0, 0)));
    c->AddComponent(CreateBoxObject(2, 2, 1));
    c->ReplaceReference(2 * c->NumRefCols(), keyed);
    for (TimeValue t : {0, 100, 40}) {
        SCOPED_TRACE(t);
        ExpectSameAsPlainWalk(t, 37);
    }
}

// A point pick over many components asks only those whose boxes come near it.
TEST_F(PickTreeTest, APointPickAsksOnlyTheComponentsNearIt) {
    auto* grid = new PickComposite();
    std::vector<ProbeObject*> probes;
    for (int i = 0; i < 400; ++i) {
        auto* probe = new ProbeObject();  // a unit cube that is hit wherever it is asked
        probe->hitResult = 1;
        probes.push_back(probe);
        grid->AddComponent(probe, TransMatrix(Point3(-14.0f + 1.5f * static_cast<float>(i % 20),
                                                     -9.5f + 1.0f * static_cast<float>(i / 20), 0)));
    }
    IPoint2 p = PixelOf(vpt, Point3(0.25f, 0.5f, 0));
    vpt.ClearSubObjHitList();
    const int hits = grid->HitTest(0, &node, POINT_RGN, 0, 0, &p, &vpt, &mc);
    int asked = 0;
    for (ProbeObject* probe : probes) asked += probe->hitTests;
    EXPECT_EQ(hits, asked);
    EXPECT_GE(asked, 1);
    EXPECT_LE(asked, 16);  // of 400: those within the pick's margin
    grid->DeleteThis();
}

}  // namespace
