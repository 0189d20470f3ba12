// MtlIdProps: the kinds of objects in their order, reading the IDs of each
// kind with and without evaluation (the material modifier first), giving
// IDs in each mode, and IdCollector.
#include "host/objects/DerivedObject.h"
#include "host/objects/ExtrudeModifier.h"
#include "host/objects/LinearShape.h"
#include "host/objects/MaterialModifier.h"
#include "host/objects/PatchObject.h"
#include "host/objects/PolyObject.h"
#include "host/objects/Primitives.h"
#include "host/objects/SplineShape.h"
#include "host/objects/TriObject.h"
#include "host/refs/Hold.h"
#include "host/refs/IParamBlock.h"
#include "materialids/IdCollector.h"
#include "materialids/MtlIdProps.h"
#include "support/MtlIdFixtures.h"
#include "support/SceneFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using tavlo::MTLID_VIA_MODIFIER;
using tavlo::MTLID_VIA_PIPELINE;

namespace {

using scenetest::Watcher;

struct Deleter {
    void operator()(ReferenceTarget* t) const {
        if (t) t->DeleteThis();
    }
};
using Owned = std::unique_ptr<ReferenceTarget, Deleter>;

class MtlIdPropsTest : public ::testing::Test {
protected:
    void SetUp() override { theHold.Reset(); }
    void TearDown() override { theHold.Reset(); }
};

// A mesh that also reports its IDs itself: being a mesh decides.
class ReportingMesh : public TriObject, public IObjectMtlIDs {
public:
    void* GetInterface(ULONG id) override {
        return id == I_OBJECT_MTLIDS ? static_cast<IObjectMtlIDs*>(this) : TriObject::GetInterface(id);
    }
    bool ReportMtlIDs(MtlIdCollector& collector) override {
        collector.AddID(99);
        return true;
    }
    void TakeMtlID(unsigned short) override {}
};

// A triangle-mesh subclass with its own class ID.
class CustomMesh : public TriObject {
public:
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0); }
};

DerivedObject* WithModifiers(Object* base, std::initializer_list<int> materialIDs) {
    DerivedObject* derived = CreateDerivedObject(base);
    for (int id : materialIDs) {
        auto* mod = new MaterialModifier();
        mod->SetMtlID(0, static_cast<MtlID>(id));
        derived->AddModifier(mod);
    }
    return derived;
}

// Every kind, and the first test that answers decides.
TEST_F(MtlIdPropsTest, ClassifiesInOrder) {
    struct Case {
        const char* what;
        std::function<Object*()> make;
        int kind;
    } cases[] = {
        {"mesh", [] { return MeshWithIDs({1}); }, MtlIdProps::kTriMesh},
        {"mesh subclass", [] { return new CustomMesh(); }, MtlIdProps::kTriMesh},
        {"reporting mesh", [] { return new ReportingMesh(); }, MtlIdProps::kTriMesh},
        {"poly", [] { return PolyWithIDs(1, 2); }, MtlIdProps::kPolyMesh},
        {"patch", [] { return PatchWithIDs(1, 2); }, MtlIdProps::kPatchMesh},
        {"spline", [] { return SplineWithIDs(1, 2, 3, 4); }, MtlIdProps::kSplineShape},
        {"linear", [] { return SquareWithIDs(1, 2, 3, 4); }, MtlIdProps::kLinearShape},
        {"self-reporting", [] { return new SelfReportingObject({1}); }, MtlIdProps::kReportsItself},
        {"derived", [] { return CreateDerivedObject(); }, MtlIdProps::kOther},
    };
    for (Case& c : cases) {
        Owned object(c.make());
        EXPECT_EQ(MtlIdProps(static_cast<Object*>(object.get())).GetKind(), c.kind) << c.what;
    }
    EXPECT_EQ(MtlIdProps(nullptr).GetKind(), MtlIdProps::kOther);
}

// Each kind reads its parts' IDs, and answers false when it has no parts.
TEST_F(MtlIdPropsTest, ReadsEachKind) {
    struct Case {
        const char* what;
        std::function<Object*()> make;
        IdSet ids;
    } cases[] = {
        {"mesh",
         [] {
             return MeshWithIDs({4, 1, 4});
         },
         {1, 4}},
        {"poly", [] { return PolyWithIDs(3, 8); }, {3, 8}},
        {"patch", [] { return PatchWithIDs(2, 6); }, {2, 6}},
        {"spline", [] { return SplineWithIDs(5, 5, 6, 7); }, {5, 6, 7}},
        {"linear", [] { return SquareWithIDs(1, 2, 3, 2); }, {1, 2, 3}},
        {"self-reporting",
         [] {
             return new SelfReportingObject({9, 11});
         },
         {9, 11}},
        {"empty mesh", [] { return CreateNewTriObject(); }, {}},
        {"empty poly", [] { return new PolyObject(); }, {}},
        {"empty patch", [] { return new PatchObject(); }, {}},
        {"one-knot spline",
         [] {
             auto* s = new SplineShape();
             s->GetShape().NewSpline()->AddKnot(SplineKnot::Corner(Point3(), 3));
             return s;
         },
         {}},
        {"one-point line",
         [] {
             auto* s = new LinearShape();
             s->GetShape().NewLine().Append(PolyPt(Point3(), 3));
             return s;
         },
         {}},
        {"self-reporting, none", [] { return new SelfReportingObject(); }, {}},
        {"other", [] { return CreateDerivedObject(); }, {}},
    };
    for (Case& c : cases) {
        Owned object(c.make());
        IdSet ids{100};  // not emptied first
        EXPECT_EQ(MtlIdProps(static_cast<Object*>(object.get())).CollectMtlIDs(ids, false), !c.ids.empty()) << c.what;
        IdSet expected = c.ids;
        expected.insert(100);
        EXPECT_EQ(ids, expected) << c.what;
    }
    IdSet ids;
    EXPECT_FALSE(MtlIdProps(nullptr).CollectMtlIDs(ids, true));
}

// With evaluation a pipeline answers its first material modifier's ID,
// whatever its faces say; without one, what it yields; without evaluation
// nothing.
TEST_F(MtlIdPropsTest, ReadsPipelinesThroughEvaluation) {
    Owned first(WithModifiers(MeshWithIDs({1, 2}), {7, 3}));
    IdSet ids;
    EXPECT_TRUE(MtlIdProps(static_cast<Object*>(first.get())).CollectMtlIDs(ids, true));
    EXPECT_EQ(ids, IdSet{7});
    ids.clear();
    EXPECT_FALSE(MtlIdProps(static_cast<Object*>(first.get())).CollectMtlIDs(ids, false));
    EXPECT_TRUE(ids.empty());

    DerivedObject* extruded = CreateDerivedObject(SplineWithIDs(4, 5, 4, 5));
    extruded->AddModifier(new ExtrudeModifier(1.0f, false, false));
    Owned owner(extruded);
    ids.clear();
    EXPECT_TRUE(MtlIdProps(extruded).CollectMtlIDs(ids, true));
    EXPECT_EQ(ids, (IdSet{4, 5}));

    // A modifier that comes after another kind of modifier still decides.
    extruded->AddModifier(new MaterialModifier());
    ids.clear();
    EXPECT_TRUE(MtlIdProps(extruded).CollectMtlIDs(ids, true));
    EXPECT_EQ(ids, IdSet{0});
}

// Without the modifier modes each kind is given the ID directly, and the
// object tells its dependents so that what was made from it is made again.
TEST_F(MtlIdPropsTest, GivesEachKindDirectly) {
    struct Case {
        const char* what;
        std::function<Object*()> make;
    } cases[] = {
        {"mesh",
         [] {
             return MeshWithIDs({4, 1});
         }},
        {"poly", [] { return PolyWithIDs(3, 8); }},
        {"patch", [] { return PatchWithIDs(2, 6); }},
        {"spline", [] { return SplineWithIDs(5, 5, 6, 7); }},
        {"linear", [] { return SquareWithIDs(1, 2, 3, 2); }},
        {"self-reporting",
         [] {
             return new SelfReportingObject({9, 11});
         }},
    };
    for (Case& c : cases) {
        Object* object = c.make();
        {
            Watcher watcher(object);
            EXPECT_TRUE(MtlIdProps(object).ApplyMtlID(6, 0)) << c.what;
            EXPECT_GE(watcher.Count(REFMSG_CHANGE, PART_TOPO), 1) << c.what;
        }
        IdSet ids;
        EXPECT_TRUE(MtlIdProps(object).CollectMtlIDs(ids, false)) << c.what;
        EXPECT_EQ(ids, IdSet{6}) << c.what;
        object->DeleteThis();
    }
    // An object of no kind takes nothing without the pipeline mode.
    auto* plain = new scenetest::Solid();
    {
        Watcher watcher(plain);
        EXPECT_TRUE(MtlIdProps(plain).ApplyMtlID(6, 0));
        EXPECT_EQ(watcher.messages.size(), 0u);
        EXPECT_EQ(watcher.GetReference(0), plain);
    }
    plain->DeleteThis();
    EXPECT_FALSE(MtlIdProps(nullptr).ApplyMtlID(6, MTLID_VIA_MODIFIER));
}

// Mode 2 always, and mode 1 for an object with a pipeline or of no kind,
// give the ID through a material modifier. A bare object gets a new derived
// object that takes its place wherever it was referred to; the object's own
// faces keep their IDs.
TEST_F(MtlIdPropsTest, GivesThroughTheMaterialModifier) {
    struct Case {
        const char* what;
        std::function<Object*()> make;
        int mode;
    } cases[] = {
        {"mesh, mode 2",
         [] {
             return MeshWithIDs({4, 1});
         },
         MTLID_VIA_MODIFIER},
        {"both bits", [] { return PolyWithIDs(4, 1); }, MTLID_VIA_MODIFIER | MTLID_VIA_PIPELINE},
        {"no kind, mode 1", [] { return new scenetest::Solid(); }, MTLID_VIA_PIPELINE},
    };
    for (Case& c : cases) {
        Object* object = c.make();
        const IdSet before = EvaluatedIDs(object);
        auto* watcher = new Watcher(object);
        ASSERT_TRUE(MtlIdProps(object).ApplyMtlID(9, c.mode)) << c.what;
        auto* derived = dynamic_cast<DerivedObject*>(watcher->GetReference(0));
        ASSERT_NE(derived, nullptr) << c.what;
        EXPECT_EQ(derived->GetObjRef(), object) << c.what;
        ASSERT_EQ(derived->NumModifiers(), 1) << c.what;
        auto* mod = dynamic_cast<MaterialModifier*>(derived->GetModifier(0));
        ASSERT_NE(mod, nullptr) << c.what;
        int value = 0;
        Interval valid = FOREVER;
        mod->GetParamBlock()->GetValue(0, 0, value, valid);
        EXPECT_EQ(value, 10) << c.what;
        EXPECT_EQ(EvaluatedIDs(object), before) << c.what;
        EXPECT_EQ(watcher->Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, 0), 1) << c.what;

        // Again: the same modifier changes, and nothing is made.
        watcher->messages.clear();
        ASSERT_TRUE(MtlIdProps(derived).ApplyMtlID(3, MTLID_VIA_PIPELINE)) << c.what;
        EXPECT_EQ(derived->NumModifiers(), 1) << c.what;
        EXPECT_EQ(mod->GetMtlID(0), 3) << c.what;
        EXPECT_EQ(watcher->GetReference(0), derived) << c.what;
        EXPECT_EQ(watcher->Count(REFMSG_SUBANIM_STRUCTURE_CHANGED, 0), 0) << c.what;
        IdSet ids;
        EXPECT_TRUE(MtlIdProps(derived).CollectMtlIDs(ids, true));
        EXPECT_EQ(ids, IdSet{3});
        delete watcher;
        derived->DeleteThis();
    }
}

// An object nothing refers to has no place for a new pipeline: the ID is
// not given and nothing is left behind.
TEST_F(MtlIdPropsTest, AnUnreferencedObjectGetsNoPipeline) {
    Owned mesh(MeshWithIDs({4}));
    EXPECT_FALSE(MtlIdProps(static_cast<Object*>(mesh.get())).ApplyMtlID(2, MTLID_VIA_MODIFIER));
    EXPECT_FALSE(static_cast<ReferenceTarget*>(mesh.get())->HasDependents());
}

TEST(IdCollectorTest, InsertsIntoItsSet) {
    IdSet ids{3};
    IdCollector collector(ids);
    for (unsigned short id : {5, 3, 0, 5}) collector.AddID(id);
    EXPECT_EQ(ids, (IdSet{0, 3, 5}));
}

}  // namespace
