// The caches after a component moved or its object's geometry changed are
// brought up to date from that component alone: its vertices placed again
// in the combined mesh, its box refitted in the local box's tree and in the
// pick tree, its display item of the newer graphics prepared again. They must always be exactly what building them afresh gives:
// checked here after random sequences of moves, geometry and topology
// changes, adds, removes, hiding, undo and redo, with instances, a nested
// composite and an animated component, at several times.
#include "component/ComponentIterator.h"
#include "host/foundation/AngAxis.h"
#include "host/foundation/Quat.h"
#include "host/graphics/UpdateDisplayContext.h"
#include "host/objects/ModContext.h"
#include "host/objects/Primitives.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/scene/INode.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/viewport/HitRecord.h"
#include "host/viewport/ViewExp.h"
#include "simplecomposite/ComponentDisplayItem.h"
#include "support/DisplayFixtures.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using scenetest::EditableComposite;

// A copy that shares no storage with m.
Mesh Detached(const Mesh& m) {
    Mesh copy;
    copy.Append(m);
    return copy;
}

// What combining c's visible components afresh at t gives: each one's mesh
// placed by its transform, in index order; a nested composite's own
// combination made the same way.
Mesh Afresh(SimpleComposite& c, TimeValue t) {
    Mesh out;
    ComponentIterator* it = c.MakeIterator();
    for (it->First(); !it->IsDone(); it->Next()) {
        if (it->Hidden()) continue;
        Matrix3 tm;
        c.GetOpTM(t, it->SubObjIndex(), tm, nullptr);
        Object* object = it->GetComponentObject()->Eval(t).obj;
        if (auto* inner = dynamic_cast<SimpleComposite*>(object)) {
            out.Append(Afresh(*inner, t), &tm);
            continue;
        }
        Object* converted = object ? object->ConvertToType(t, triObjectClassID) : nullptr;
        if (auto* tri = dynamic_cast<TriObject*>(converted)) out.Append(tri->GetMesh(), &tm);
        if (converted && converted != object) converted->DeleteMe();
    }
    it->DeleteThis();
    return out;
}

// A composite that shows its display items of the newer graphics.
class Shown : public EditableComposite {
public:
    // Each item's display interface and offset, in order.
    std::vector<std::pair<const void*, TavloSDK::Graphics::Matrix44>> Items() const {
        std::vector<std::pair<const void*, TavloSDK::Graphics::Matrix44>> items;
        for (std::size_t i = 0; i < displayItems.length(); ++i)
            items.emplace_back(displayItems[i]->display, displayItems[i]->offset);
        return items;
    }
};

// A composite holding what another holds, column by column, whose caches
// are built afresh for every request.
class Mirror : public Shown {
public:
    void Follow(SimpleComposite& source) {
        IRefArray& rows = *this;
        IRefArray& from = source;
        if (rows.NumRefCols() < from.NumRefCols()) rows.EnlargeAndInitializeArrays(from.NumRefCols());
        if (hiddenBits.GetSize() < rows.NumRefCols()) hiddenBits.SetSize(rows.NumRefCols(), true);
        for (int c = 0; c < rows.NumRefCols(); ++c) {
            for (int r = 0; r < 2; ++r) {
                ReferenceTarget* target = c < from.NumRefCols() ? from.GetReference(r, c) : nullptr;
                // Through the flat slot, letting go of the old target as a
                // removal does: it goes once nothing refers to it.
                if (rows.GetReference(r, c) != target) ReferenceMaker::ReplaceReference(1 + 2 * c + r, target, 1);
            }
            hiddenBits.Set(c, source.IsSubObjHidden(c));
        }
        Invalidate(PART_ALL);
    }
};

// A mesh object that counts its conversions.
class CountedBox : public TriObject {
public:
    CountedBox() {
        TriObject* box = CreateBoxObject(1, 1, 1);
        mesh = box->GetMesh();
        box->DeleteThis();
    }
    Object* ConvertToType(TimeValue t, Class_ID type) override {
        ++conversions;
        return TriObject::ConvertToType(t, type);
    }
    int conversions = 0;
};

class IncrementalCacheTest : public scenetest::SceneTest {};

// After one of several components moves, the next combination converts
// that component alone; a change of topology, or of anything but vertex
// positions, converts them all again.
TEST_F(IncrementalCacheTest, OnlyTheChangedComponentIsTakenAgain) {
    EditableComposite* c = MakeComposite();
    std::vector<CountedBox*> boxes;
    for (int i = 0; i < 5; ++i) {
        boxes.push_back(new CountedBox());
        AddPart(*c, boxes.back(), L"Box", TransMatrix(Point3(2.0f * i, 0, 0)));
    }
    Mesh mesh;
    c->CombineComponentMeshes(0, mesh);
    const auto conversions = [&] {
        std::vector<int> n;
        for (CountedBox* b : boxes) {
            n.push_back(b->conversions);
            b->conversions = 0;
        }
        return n;
    };
    conversions();

    c->SelectOp(2, 1);
    Matrix3 partm, axes;
    Point3 up(0, 0, 3);
    c->Move(0, partm, axes, up);
    c->CombineComponentMeshes(0, mesh);
    EXPECT_EQ(conversions(), (std::vector<int>{0, 0, 1, 0, 0}));
    EXPECT_EQ(mesh, Afresh(*c, 0));
    conversions();

    boxes[4]->GetMesh().setVert(0, Point3(-1, -1, -1));
    boxes[4]->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
    c->CombineComponentMeshes(0, mesh);
    EXPECT_EQ(conversions(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(mesh, Afresh(*c, 0));
    conversions();

    boxes[1]->NotifyDependents(FOREVER, PART_TOPO, REFMSG_CHANGE);
    c->CombineComponentMeshes(0, mesh);
    EXPECT_EQ(conversions(), (std::vector<int>{1, 1, 1, 1, 1}));
}

// A caller still holding the last result keeps it as it was.
TEST_F(IncrementalCacheTest, AHeldResultStaysAsItWas) {
    EditableComposite* c = MakeComposite();
    for (int i = 0; i < 3; ++i) AddPart(*c, CreateBoxObject(1, 1, 1), L"Box", TransMatrix(Point3(2.0f * i, 0, 0)));
    Mesh held;
    c->CombineComponentMeshes(0, held);
    const Mesh before = Detached(held);
    c->SelectOp(1, 1);
    Matrix3 partm, axes;
    Point3 up(0, 0, 3);
    c->Move(0, partm, axes, up);
    Mesh now;
    c->CombineComponentMeshes(0, now);
    EXPECT_EQ(held, before);
    EXPECT_NE(now, before);
    EXPECT_EQ(now, Afresh(*c, 0));
}

// The scene of the random sequences: a composite of boxes, two of them
// instances of one object, one with keyed motion, and a nested composite
// of its own boxes.
class RandomEdits : public scenetest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Build();
    }
    // The scene afresh.
    void Rebuild() {
        SceneTest::TearDown();
        SceneTest::SetUp();
        Build();
    }
    void Build() {
        outer = new Shown();
        MakeNode(outer, L"Block");
        shared = CreateBoxObject(1, 2, 1);
        for (int i = 0; i < 6; ++i) AddPart(*outer, CreateBoxObject(1, 1, 1 + 0.5f * i), L"Box", Place(i));
        AddPart(*outer, shared, L"Instance", Place(6));
        AddPart(*outer, shared, L"Instance", Place(7));
        auto* keyed = new KeyedMatrix3Control();
        keyed->SetKey(0, Place(8));
        keyed->SetKey(100, Place(8) * TransMatrix(Point3(0, 5, 0)));
        Matrix3 value, parent, old;
        static_cast<IComponent&>(*outer).Add(0, CreateBoxObject(1, 1, 1), WStr(L"Keyed"), value, parent, old, keyed);
        inner = new EditableComposite();
        for (int i = 0; i < 3; ++i) AddPart(*inner, CreateBoxObject(0.5f, 0.5f, 0.5f), L"Inner", Place(i));
        AddPart(*outer, inner, L"Nested", Place(9));
        mirror = new Mirror();
        MakeNode(mirror, L"Mirror");
        UseTopView(vpt);
        theHold.Reset();
    }
    // The components of c that a click at p hits.
    std::vector<int> Hits(SimpleComposite& c, TimeValue t, IPoint2 p) {
        vpt.ClearSubObjHitList();
        c.HitTest(t, &node, POINT_RGN, 0, 0, &p, &vpt, &mc);
        std::vector<int> hits;
        for (HitRecord* r = vpt.GetSubObjHitList().First(); r; r = r->Next()) hits.push_back(c.SubObjectIndex(r));
        std::sort(hits.begin(), hits.end());
        return hits;
    }
    // outer's caches at t against the mirror's, made afresh.
    void Compare(TimeValue t) {
        mirror->Follow(*outer);
        Mesh now;
        outer->CombineComponentMeshes(t, now);
        ASSERT_EQ(now, Afresh(*outer, t)) << "at time " << t;
        Mesh fresh;
        mirror->CombineComponentMeshes(t, fresh);
        ASSERT_EQ(now, fresh);
        Box3 box, freshBox;
        outer->GetLocalBoundBox(t, &node, &vpt, box);
        mirror->GetLocalBoundBox(t, &node, &vpt, freshBox);
        ASSERT_EQ(box, freshBox);
        const TavloSDK::Graphics::UpdateDisplayContext context{t};
        ASSERT_TRUE(outer->PrepareDisplay(context));
        ASSERT_TRUE(mirror->PrepareDisplay(context));
        ASSERT_EQ(outer->Items(), mirror->Items());
        // A click on each component's place, and one beside it.
        IRefArray& rows = *outer;
        for (int c = 0; c < rows.NumRefCols(); ++c) {
            if (!rows.GetReference(0, c) || !rows.GetReference(1, c)) continue;
            const Point3 at = PartTM(*outer, c, t).GetTrans();
            for (const Point3& p : {at, at + Point3(0.6f, 0.6f, 0)}) {
                const IPoint2 pixel = PixelOf(vpt, p);
                ASSERT_EQ(Hits(*outer, t, pixel), Hits(*mirror, t, pixel)) << "component " << c;
            }
        }
    }
    static Matrix3 Place(int i) { return TransMatrix(Point3(3.0f * static_cast<float>(i), 0, 0)); }

    // A component of c that exists, or -1.
    int AnyComponent(SimpleComposite& c) {
        std::vector<int> present;
        ComponentIterator* it = c.MakeIterator();
        for (it->First(); !it->IsDone(); it->Next()) present.push_back(it->SubObjIndex());
        it->DeleteThis();
        if (present.empty()) return -1;
        return present[std::uniform_int_distribution<std::size_t>(0, present.size() - 1)(random)];
    }
    // One drag of one component of c: steps that each undo the last, as
    // the transform box makes them.
    void Drag(EditableComposite& c, int steps) {
        const int i = AnyComponent(c);
        if (i < 0) return;
        c.ClearSelection();
        c.SelectOp(i, 1);
        c.TransformStart(0);
        theHold.Begin();
        const int mark = theHold.NumOpenRecords();
        std::uniform_real_distribution<float> offset(-2, 2);
        for (int s = 0; s < steps; ++s) {
            theHold.RestoreTo(mark);
            Matrix3 partm, axes;
            if (s % 3 == 2) {
                Quat turn(AngAxis(Point3(0, 0, 1), offset(random)));
                c.Rotate(0, partm, axes, turn);
            } else {
                Point3 by(offset(random), offset(random), offset(random));
                c.Move(0, partm, axes, by);
            }
        }
        theHold.Accept(L"Move");
    }
    void ReshapeObjectOf(SimpleComposite& c, PartID part) {
        const int i = AnyComponent(c);
        auto* tri = i < 0 ? nullptr : dynamic_cast<TriObject*>(c.GetReference(0, i));
        if (!tri) return;
        Mesh& m = tri->GetMesh();
        if (part == PART_TOPO) {
            // The same counts, other faces: only the message tells.
            const Face f = m.getFace(0);
            m.setFaceVerts(0, f.v[0], f.v[2], f.v[1]);
        } else {
            const int v = std::uniform_int_distribution<int>(0, m.getNumVerts() - 1)(random);
            m.setVert(v, m.getVert(v) + Point3(0.25f, 0, 0));
        }
        tri->NotifyDependents(FOREVER, part, REFMSG_CHANGE);
    }

    Shown* outer = nullptr;
    EditableComposite* inner = nullptr;
    Mirror* mirror = nullptr;
    TriObject* shared = nullptr;
    std::mt19937 random;
    ViewExp vpt{1200, 400};
    INode node;
    ModContext mc;
};

TEST_F(RandomEdits, EveryUpdateIsWhatABuildAfreshGives) {
    constexpr TimeValue kTimes[] = {0, 30, 100};
    Mesh held;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        if (seed > 1) Rebuild();
        random.seed(seed);
        for (int step = 0; step < 40; ++step) {
            const int op = std::uniform_int_distribution<int>(0, 11)(random);
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step << ", edit " << op);
            switch (op) {
                case 0:
                case 1:
                    Drag(*outer, 1 + step % 4);
                    break;
                case 2:
                    Drag(*inner, 2);
                    break;
                case 3:
                    ReshapeObjectOf(*outer, PART_GEOM);
                    break;
                case 4:
                    ReshapeObjectOf(*inner, PART_GEOM);
                    break;
                case 5:
                    ReshapeObjectOf(*outer, PART_TOPO);
                    break;
                case 6: {
                    theHold.Begin();
                    AddPart(*outer, step % 2 ? static_cast<Object*>(shared) : CreateBoxObject(1, 1, 1), L"Added",
                            Place(step));
                    theHold.Accept(L"Attach");
                    break;
                }
                case 7: {
                    theHold.Begin();
                    ComponentIterator* it = outer->MakeIterator();
                    const int i = AnyComponent(*outer);
                    for (it->First(); !it->IsDone() && it->SubObjIndex() != i; it->Next()) {}
                    if (!it->IsDone()) outer->Remove(*it);
                    it->DeleteThis();
                    theHold.Accept(L"Delete");
                    break;
                }
                case 8: {
                    const int i = AnyComponent(*outer);
                    if (i >= 0) outer->HideOp(i, !outer->IsSubObjHidden(i));
                    break;
                }
                case 9:
                    theHold.Undo();
                    break;
                case 10:
                    theHold.Redo();
                    break;
                default:
                    break;  // asked again, unchanged
            }
            const TimeValue t = kTimes[std::uniform_int_distribution<int>(0, 2)(random)];
            const Mesh before = Detached(held);
            Compare(t);
            if (HasFatalFailure()) return;
            // Every other result is still held while the next is made.
            ASSERT_EQ(held, before);
            if (step % 2) outer->CombineComponentMeshes(t, held);
        }
        held = Mesh();
    }
}

}  // namespace
