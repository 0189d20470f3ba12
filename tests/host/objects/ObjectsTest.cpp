#include "host/app/Loader.h"
#include "host/foundation/HeapOperators.h"
#include "host/geometry/ShapeHierarchy.h"
#include "host/graphics/UIColors.h"
#include "host/objects/Object.h"
#include "host/refs/Hold.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "host/scene/INode.h"
#include "host/scene/SetXFormPacket.h"

#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <utility>
#include <vector>

namespace {

using hosttest::TestMaker;

constexpr float kHalfPi = 1.57079632679f;

class ObjectsTest : public hosttest::LeakCheckedTest {};

// ---- Object kinds ---------------------------------------------------------------------

// Plain objects are their own base object and stand for the node they are given; the super classes tell the kinds
// apart.
TEST_F(ObjectsTest, ObjectKinds) {
    auto* object = new Object();
    auto* geom = new GeomObject();
    auto* shape = new ShapeObject();
    auto* node = new INode();
    for (Object* o : {object, static_cast<Object*>(geom), static_cast<Object*>(shape)}) {
        EXPECT_EQ(o->FindBaseObject(), o);
        EXPECT_EQ(o->GetBranchINode(0, node, 0), node);
    }
    EXPECT_FALSE(object->IsShapeObject());
    EXPECT_FALSE(geom->IsShapeObject());
    EXPECT_TRUE(shape->IsShapeObject());
    EXPECT_EQ(geom->SuperClassID(), GEOMOBJECT_CLASS_ID);
    EXPECT_EQ(shape->SuperClassID(), SHAPE_CLASS_ID);
    EXPECT_EQ(node->SuperClassID(), NODE_SUPER_CLASS_ID);
    WStr name;
    shape->InitNodeName(name);
    EXPECT_EQ(name, shape->GetObjectName());
    for (Animatable* a : {static_cast<Animatable*>(object), static_cast<Animatable*>(geom),
                          static_cast<Animatable*>(shape), static_cast<Animatable*>(node)})
        a->DeleteThis();
}

// Only map channel 1 is routed to the generate-coordinates switch.
TEST_F(ObjectsTest, MapChannelOneOnly) {
    struct Mapped : Object {
        int HasUVW() override { return on ? 1 : 0; }
        void SetGenUVW(BOOL sw) override { on = sw != 0; }
        using Object::HasUVW;
        using Object::SetGenUVW;
        bool on = false;
    };
    auto* m = new Mapped();
    m->SetGenUVW(2, 1);
    EXPECT_FALSE(m->on);
    m->SetGenUVW(1, 1);
    EXPECT_TRUE(m->on);
    EXPECT_EQ(m->HasUVW(1), 1);
    EXPECT_EQ(m->HasUVW(2), 0);
    m->DeleteThis();
}

// ---- ShapeObject -----------------------------------------------------------------------

// Rendering settings are null until made, then are the shape's reference 0 and sub-animatable 0, freed with the shape.
TEST_F(ObjectsTest, ShapeRenderParamsAreReferenceZero) {
    auto* shape = new ShapeObject();
    EXPECT_EQ(shape->NumRefs(), 1);
    EXPECT_EQ(shape->GetRenderParams(), nullptr);
    EXPECT_EQ(shape->GetReference(0), nullptr);

    ShapeRenderParams* params = shape->MakeRenderParams();
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(shape->MakeRenderParams(), params);
    EXPECT_EQ(shape->GetReference(0), params);
    EXPECT_EQ(shape->GetReference(1), nullptr);
    EXPECT_EQ(shape->SubAnim(0), params);
    EXPECT_EQ(shape->SubAnimName(0), L"Rendering");
    EXPECT_EQ(params->Dependents(), std::vector<ReferenceMaker*>{shape});
    delete shape;  // the fixture checks that the settings went too
}

// Instanced shapes share one set of settings, which lives until the last shape goes.
TEST_F(ObjectsTest, SharedRenderParams) {
    auto* first = new ShapeObject();
    auto* second = new ShapeObject();
    ShapeRenderParams* params = first->MakeRenderParams();
    params->thickness = 2.5f;
    EXPECT_EQ(second->ReplaceReference(0, params), REF_SUCCEED);
    EXPECT_EQ(second->GetRenderParams(), params);

    first->DeleteMe();
    EXPECT_EQ(second->GetRenderParams(), params);
    EXPECT_EQ(params->thickness, 2.5f);
    delete second;
}

// Reference 0 takes only rendering settings; anything else is refused and the settings stay.
TEST_F(ObjectsTest, ShapeRefusesOtherTargets) {
    auto* shape = new ShapeObject();
    ShapeRenderParams* params = shape->MakeRenderParams();
    auto* control = new FixedMatrix3Control();
    EXPECT_EQ(shape->ReplaceReference(0, control), REF_FAIL);
    EXPECT_EQ(shape->GetRenderParams(), params);
    EXPECT_FALSE(control->HasDependents());
    EXPECT_EQ(params->Dependents(), std::vector<ReferenceMaker*>{shape});
    control->DeleteThis();
    shape->DeleteMe();
}

// CopyBaseData copies the plain settings, not the rendering settings reference.
TEST_F(ObjectsTest, CopyBaseData) {
    auto* from = new ShapeObject();
    auto* to = new ShapeObject();
    from->SetGenUVs(true);
    from->MakeRenderParams();
    to->CopyBaseData(*from);
    EXPECT_TRUE(to->GetGenUVs());
    EXPECT_EQ(to->GetRenderParams(), nullptr);
    from->SetGenUVs(false);
    to->CopyBaseData(*from);
    EXPECT_FALSE(to->GetGenUVs());
    from->DeleteMe();
    to->DeleteMe();
}

// A shape deleted while holding releases its settings at once and leaves no undo record.
TEST_F(ObjectsTest, ShapeDeletedWhileHoldingRecordsNothing) {
    auto* shape = new ShapeObject();
    shape->MakeRenderParams();
    theHold.Begin();
    delete shape;
    EXPECT_EQ(theHold.NumOpenRecords(), 0);
    EXPECT_EQ(TavloHeap::LiveBlocks(), blocks);
    theHold.Accept(L"delete");
}

// Cloned settings carry their values and are a separate object.
TEST_F(ObjectsTest, RenderParamsClone) {
    auto* params = new ShapeRenderParams();
    params->renderable = true;
    params->thickness = 4.0f;
    params->sides = 5;
    auto* copy = static_cast<ShapeRenderParams*>(CloneRefHierarchy(params));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, params);
    EXPECT_TRUE(copy->renderable);
    EXPECT_EQ(copy->thickness, 4.0f);
    EXPECT_EQ(copy->sides, 5);
    EXPECT_EQ(copy->ClassID(), params->ClassID());
    copy->DeleteThis();
    params->DeleteThis();
}

// ---- Transform controller ---------------------------------------------------------------

// Absolute GetValue overwrites; relative composes the controller's transform first, then the one passed; validity
// stays.
TEST_F(ObjectsTest, ControllerGetValue) {
    const Matrix3 own = TransMatrix(Point3(1, 0, 0));
    const Matrix3 passed = RotateZMatrix(kHalfPi);
    auto* control = new FixedMatrix3Control(own);
    EXPECT_EQ(control->SuperClassID(), CTRL_MATRIX3_CLASS_ID);

    Matrix3 m = passed;
    Interval valid(0, 100);
    control->GetValue(0, &m, valid);
    EXPECT_EQ(m, own);
    EXPECT_EQ(valid, Interval(0, 100));

    m = passed;
    control->GetValue(0, &m, valid, CTRL_RELATIVE);
    EXPECT_TRUE(m.Equals(own * passed));
    EXPECT_TRUE((Point3() * m).Equals(Point3(0, 1, 0)));
    EXPECT_EQ(valid, Interval(0, 100));

    Interval forever = FOREVER;
    control->GetValue(50, &m, forever);
    EXPECT_EQ(forever, FOREVER);
    control->GetValue(0, nullptr, valid);  // harmless
    control->DeleteThis();
}

// SetValue takes a set packet and tells the dependents; a null value changes nothing; a clone is independent.
TEST_F(ObjectsTest, ControllerSetValueAndClone) {
    TestMaker watcher;
    auto* control = new FixedMatrix3Control();
    watcher.ReplaceReference(0, control);

    const Matrix3 move = TransMatrix(Point3(0, 0, 2));
    SetXFormPacket toMove(Matrix3(), move);
    control->SetValue(0, &toMove);
    EXPECT_EQ(control->Value(), move);
    const Matrix3 turn = RotateXMatrix(kHalfPi);
    SetXFormPacket toTurned(Matrix3(), move * turn);
    control->SetValue(0, &toTurned);
    EXPECT_TRUE(control->Value().Equals(move * turn));
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE), 2);
    control->SetValue(0, nullptr);
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE), 2);

    auto* copy = static_cast<FixedMatrix3Control*>(CloneRefHierarchy(control));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Value(), control->Value());
    SetXFormPacket toIdentity(Matrix3{}, Matrix3{});
    copy->SetValue(0, &toIdentity);
    EXPECT_TRUE(control->Value().Equals(move * turn));
    EXPECT_EQ(watcher.Count(REFMSG_CHANGE), 2);
    copy->DeleteThis();
}

// ---- Nodes ---------------------------------------------------------------------------------

// A transformed node carries its transform and answers the real node it stands for, even when nested.
TEST_F(ObjectsTest, TransformedNodes) {
    auto* node = new INode();
    node->SetName(L"Box01");
    EXPECT_EQ(node->GetActualINode(), node);
    EXPECT_STREQ(node->GetName(), L"Box01");

    const Matrix3 tm = TransMatrix(Point3(1, 2, 3));
    INodeTransformed* outer = CreateINodeTransformed(node, tm, 1);
    ASSERT_NE(outer, nullptr);
    EXPECT_EQ(outer->GetActualINode(), node);
    EXPECT_EQ(outer->node, node);
    EXPECT_EQ(outer->GetTransform(), tm);
    EXPECT_EQ(outer->deleteMe, 1);
    EXPECT_STREQ(outer->GetName(), L"Box01");

    INodeTransformed* inner = CreateINodeTransformed(outer, RotateZMatrix(1.0f));
    EXPECT_EQ(inner->GetActualINode(), node);
    EXPECT_STREQ(inner->GetName(), L"Box01");
    EXPECT_EQ(inner->deleteMe, 0);

    INodeTransformed* orphan = CreateINodeTransformed(nullptr, tm);
    EXPECT_EQ(orphan->GetActualINode(), nullptr);
    EXPECT_STREQ(orphan->GetName(), L"");

    DeleteINodeTransformed(orphan);
    DeleteINodeTransformed(inner);
    DeleteINodeTransformed(outer);
    DeleteINodeTransformed(nullptr);
    node->SetName(nullptr);
    EXPECT_STREQ(node->GetName(), L"");
    node->DeleteThis();
}

// ---- UI colours ------------------------------------------------------------------------------

// Each known colour number has its colour; unknown numbers answer black and cannot be set.
TEST(UIColorsTest, KnownAndUnknownNumbers) {
    struct Case {
        int number;
        Point3 colour;
    };
    for (const Case& c : {Case{COLOR_SELECTION, Point3(1, 1, 1)}, Case{COLOR_SUBSELECTION, Point3(1, 0, 0)},
                          Case{COLOR_FREEZE, Point3(0.5f, 0.5f, 0.5f)}, Case{COLOR_GIZMOS, Point3(1, 1, 0)}})
        EXPECT_EQ(GetUIColor(c.number), c.colour) << c.number;
    for (int unknown : {-1, COLOR_TOTAL, 1000}) {
        SetUIColor(unknown, Point3(0.2f, 0.3f, 0.4f));
        EXPECT_EQ(GetUIColor(unknown), Point3()) << unknown;
    }

    const Point3 saved = GetUIColor(COLOR_GIZMOS);
    SetUIColor(COLOR_GIZMOS, Point3(0, 1, 1));
    EXPECT_EQ(GetUIColor(COLOR_GIZMOS), Point3(0, 1, 1));
    EXPECT_EQ(GetUIColor(COLOR_FREEZE), Point3(0.5f, 0.5f, 0.5f));
    SetUIColor(COLOR_GIZMOS, saved);
}

// ---- Loader ----------------------------------------------------------------------------------

using EntryCall = std::pair<HINSTANCE, unsigned long>;
std::vector<EntryCall> entryCalls;

int RecordingEntry(HINSTANCE module, unsigned long reason, void*) {
    entryCalls.emplace_back(module, reason);
    if (reason == DLL_PROCESS_ATTACH) LoaderDisableThreadLibraryCalls(module);
    return 1;
}

const StringResource kStrings[] = {{1, L"Composite"}, {7, L"Components"}, {9, nullptr}};

// Mapping calls the entry point with the new handle; unmapping calls it again and forgets the module.
TEST(LoaderTest, MapAndUnmap) {
    entryCalls.clear();
    HINSTANCE module = LoaderMapModule("hosttest-mapped.dlo", kStrings, 3, RecordingEntry);
    ASSERT_NE(module, nullptr);
    ASSERT_EQ(entryCalls.size(), 1u);
    EXPECT_EQ(entryCalls[0], EntryCall(module, DLL_PROCESS_ATTACH));
    EXPECT_EQ(LoaderFindModule("hosttest-mapped.dlo"), module);
    EXPECT_STREQ(LoaderModuleName(module), "hosttest-mapped.dlo");
    EXPECT_FALSE(LoaderThreadCallsEnabled(module));  // the entry point turned them off

    LoaderUnmapModule(module);
    ASSERT_EQ(entryCalls.size(), 2u);
    EXPECT_EQ(entryCalls[1], EntryCall(module, DLL_PROCESS_DETACH));
    EXPECT_EQ(LoaderFindModule("hosttest-mapped.dlo"), nullptr);
    EXPECT_EQ(LoaderModuleName(module), nullptr);
    EXPECT_EQ(LoaderDisableThreadLibraryCalls(module), 0);
    LoaderUnmapModule(module);  // again: harmless
    EXPECT_EQ(entryCalls.size(), 2u);
    EXPECT_EQ(LoaderFindModule(nullptr), nullptr);
}

// Strings are copied whole or cut to the buffer, always terminated; unknown ids, modules and bad buffers answer 0.
TEST(LoaderTest, LoadStrings) {
    HINSTANCE module = LoaderMapModule("hosttest-strings.dlo", kStrings, 3, nullptr);
    EXPECT_TRUE(LoaderThreadCallsEnabled(module));
    wchar_t buffer[16];

    EXPECT_EQ(LoaderLoadString(module, 7, buffer, 16), 10);
    EXPECT_STREQ(buffer, L"Components");
    EXPECT_EQ(LoaderLoadString(module, 7, buffer, 5), 4);
    EXPECT_STREQ(buffer, L"Comp");
    EXPECT_EQ(LoaderLoadString(module, 1, buffer, 1), 0);
    EXPECT_STREQ(buffer, L"");

    for (unsigned int id : {2u, 9u}) {  // missing, and present without text
        std::wcscpy(buffer, L"stale");
        EXPECT_EQ(LoaderLoadString(module, id, buffer, 16), 0) << id;
        EXPECT_STREQ(buffer, L"") << id;
    }
    std::wcscpy(buffer, L"stale");
    EXPECT_EQ(LoaderLoadString(nullptr, 1, buffer, 16), 0);
    EXPECT_STREQ(buffer, L"");
    EXPECT_EQ(LoaderLoadString(module, 1, nullptr, 16), 0);
    std::wcscpy(buffer, L"kept");
    EXPECT_EQ(LoaderLoadString(module, 1, buffer, 0), 0);
    EXPECT_EQ(LoaderLoadString(module, 1, buffer, -3), 0);
    EXPECT_STREQ(buffer, L"kept");

    HINSTANCE bare = LoaderMapModule("hosttest-bare.dlo", nullptr, 5, nullptr);
    EXPECT_EQ(LoaderLoadString(bare, 1, buffer, 16), 0);
    LoaderUnmapModule(bare);
    LoaderUnmapModule(module);

    TavloSDK::Util::UseLanguagePackLocale();
    EXPECT_TRUE(TavloSDK::Util::LanguagePackLocaleInUse());
}

// ---- Shape hierarchy -------------------------------------------------------------------------

// Entries keep their data and parent; a bad parent puts an entry at the top, a bad index answers -1.
TEST(ShapeHierarchyTest, Entries) {
    ShapeHierarchy h;
    h.New(3);
    EXPECT_EQ(h.reverse.GetSize(), 3);
    EXPECT_EQ(h.hier.AddEntry(10), 0);
    EXPECT_EQ(h.hier.AddEntry(11, 0), 1);
    EXPECT_EQ(h.hier.AddEntry(12, 5), 2);
    EXPECT_EQ(h.hier.AddEntry(13, -7), 3);
    EXPECT_EQ(h.hier.GetParent(1), 0);
    EXPECT_EQ(h.hier.GetParent(2), -1);
    EXPECT_EQ(h.hier.GetParent(3), -1);
    EXPECT_EQ(h.hier.GetData(1), 11);
    for (int bad : {-1, 4}) {
        EXPECT_EQ(h.hier.GetData(bad), -1);
        EXPECT_EQ(h.hier.GetParent(bad), -1);
    }
    h.New();
    EXPECT_EQ(h.hier.Count(), 0);
}

}  // namespace
