#include "host/foundation/AngAxis.h"
#include "host/foundation/Quat.h"
#include "host/refs/IParamBlock.h"
#include "host/refs/RemapDir.h"
#include "host/scene/Control.h"
#include "host/scene/DefaultMatrix3Control.h"
#include "host/scene/KeyedMatrix3Control.h"
#include "host/scene/SetXFormPacket.h"
#include "support/SceneFixtures.h"
#include "support/TestTargets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace {

using scenetest::SameTM;

constexpr float kQuarter = 1.57079632679f;  // a quarter turn

class ControllerTest : public scenetest::SceneTest {};

Matrix3 ValueOf(Control& control, TimeValue t, Interval* validOut = nullptr) {
    Matrix3 tm;
    Interval valid = FOREVER;
    control.GetValue(t, &tm, valid, CTRL_RELATIVE);
    if (validOut) *validOut = valid;
    return tm;
}

// Controllers made here and never referenced belong to the test.
struct Owned {
    void operator()(Control* c) const { c->DeleteThis(); }
};
template <class T>
using Own = std::unique_ptr<T, Owned>;

// A quaternion made from an angle about an axis turns the same way as the
// host's rotation matrices, and comes back from its matrix and as an angle-axis.
TEST_F(ControllerTest, QuaternionsAgreeWithRotationMatrices) {
    const struct {
        Point3 axis;
        Matrix3 expected;
    } cases[] = {{Point3(1, 0, 0), RotateXMatrix(0.7f)},
                 {Point3(0, 1, 0), RotateYMatrix(0.7f)},
                 {Point3(0, 0, 1), RotateZMatrix(0.7f)}};
    for (const auto& c : cases) {
        const Quat q(AngAxis(c.axis, 0.7f));
        EXPECT_TRUE(SameTM(q.ToMatrix(), c.expected));
        // A scaled and moved transform still gives its rotation.
        const Matrix3 scaled = ScaleMatrix(Point3(2, 3, 4)) * c.expected * TransMatrix(Point3(5, 6, 7));
        EXPECT_TRUE(Quat(scaled).Equals(q));
        const AngAxis back(q);
        EXPECT_NEAR(back.angle, 0.7f, 1e-5f);
        EXPECT_TRUE(back.axis.Equals(c.axis));
    }
    // Half a turn about an axis is still found (the trace is negative there).
    const Quat half(AngAxis(Point3(0, 1, 1), 3.14159265f));
    EXPECT_TRUE(Quat(half.ToMatrix()).Equals(half, 1e-4f));
    // This rotation followed by q, in the order the matrices apply.
    const Quat a(AngAxis(Point3(1, 0, 0), 0.5f)), b(AngAxis(Point3(0, 0, 1), 1.1f));
    EXPECT_TRUE(SameTM((a * b).ToMatrix(), a.ToMatrix() * b.ToMatrix()));
    // Half way along the shorter arc.
    EXPECT_TRUE(Slerp(Quat(), Quat(AngAxis(Point3(0, 0, 1), 1.0f)), 0.5f).Equals(Quat(AngAxis(Point3(0, 0, 1), 0.5f))));
}

// A set request makes the value the given world transform seen from the parent.
TEST_F(ControllerTest, SetRequestIsSeenFromTheParent) {
    const Matrix3 parent = RotateZMatrix(kQuarter) * TransMatrix(Point3(10, 0, 0));
    const Matrix3 world = TransMatrix(Point3(10, 3, 0));
    const SetXFormPacket set(parent, world);
    EXPECT_EQ(set.command, XFORM_SET);
    const Matrix3 local = set.Apply(Matrix3());
    EXPECT_TRUE(SameTM(local * parent, world));
    EXPECT_TRUE(SameTM(local, RotateZMatrix(-kQuarter) * TransMatrix(Point3(3, 0, 0))));
}

// Move, rotate and scale requests act in world space on the axes they carry,
// and the value stays relative to the parent.
TEST_F(ControllerTest, MoveRotateScaleActAboutTheirAxes) {
    const Matrix3 parent = TransMatrix(Point3(5, 0, 0));
    const Matrix3 value = TransMatrix(Point3(2, 0, 0));  // world (7, 0, 0)
    const Matrix3 turnedAxes = RotateZMatrix(kQuarter);  // the axes' x points along world y

    const Matrix3 moved = SetXFormPacket(Point3(1, 0, 0), parent, turnedAxes).Apply(value);
    EXPECT_TRUE(SameTM(moved, TransMatrix(Point3(2, 1, 0))));

    // About the axis system's origin (the world origin) the object swings round it.
    const Quat quarter(AngAxis(Point3(0, 0, 1), kQuarter));
    const Matrix3 swung = SetXFormPacket(quarter, false, parent, Matrix3()).Apply(value);
    EXPECT_TRUE((Point3() * (swung * parent)).Equals(Point3(0, 7, 0), 1e-4f));
    // About its own origin it only turns.
    const Matrix3 turned = SetXFormPacket(quarter, true, parent, Matrix3()).Apply(value);
    EXPECT_TRUE(SameTM(turned * parent, RotateZMatrix(kQuarter) * TransMatrix(Point3(7, 0, 0))));
    const SetXFormPacket rotate(quarter, false, parent, Matrix3());
    EXPECT_EQ(rotate.command, XFORM_ROTATE);
    EXPECT_NEAR(rotate.aa.angle, kQuarter, 1e-5f);

    const Matrix3 spread = SetXFormPacket(Point3(2, 2, 2), false, parent, Matrix3()).Apply(value);
    EXPECT_TRUE(SameTM(spread * parent, ScaleMatrix(Point3(2, 2, 2)) * TransMatrix(Point3(14, 0, 0))));
    const Matrix3 grown = SetXFormPacket(Point3(2, 2, 2), true, parent, Matrix3()).Apply(value);
    EXPECT_TRUE(SameTM(grown * parent, ScaleMatrix(Point3(2, 2, 2)) * TransMatrix(Point3(7, 0, 0))));
}

// A rotation given as an angle about an axis is the same request as its
// quaternion, for the default and the keyed controller alike; the keyed one
// records the result as a key at t while animating.
TEST_F(ControllerTest, AngleAxisRotationMatchesItsQuaternion) {
    const Matrix3 parent = RotateXMatrix(0.3f) * TransMatrix(Point3(1, 2, 3));
    const Matrix3 axis = TransMatrix(Point3(4, 0, 0));
    const AngAxis aa(Point3(0, 1, 1), 0.7f);
    const SetXFormPacket byAngle(aa, false, parent, axis);
    const SetXFormPacket byQuat(Quat(aa), false, parent, axis);
    EXPECT_TRUE(byAngle.q.Equals(Quat(aa)));

    Own<Control> plain(NewDefaultMatrix3Controller());
    SetXFormPacket place(parent, TransMatrix(Point3(6, 1, 0)));
    plain->SetValue(0, &place);
    const Matrix3 expected = byQuat.Apply(ValueOf(*plain, 0));
    SetXFormPacket request = byAngle;
    plain->SetValue(0, &request, 1, CTRL_RELATIVE);
    EXPECT_TRUE(SameTM(ValueOf(*plain, 0), expected));

    Own<KeyedMatrix3Control> keyed(new KeyedMatrix3Control());
    keyed->SetKey(0, TransMatrix(Point3(6, 1, 0)));
    AnimateOn();
    keyed->SetValue(30, &request, 1, CTRL_RELATIVE);
    AnimateOff();
    ASSERT_EQ(keyed->NumKeys(), 2);
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 30), byQuat.Apply(TransMatrix(Point3(6, 1, 0)))));
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 0), TransMatrix(Point3(6, 1, 0))));
}

// The default controller keeps its world transform across a change of parent
// by itself; a fixed or a keyed controller leaves that to the caller.
TEST_F(ControllerTest, OnlyTheDefaultControllerReparentsItself) {
    Own<Control> def(NewDefaultMatrix3Controller());
    EXPECT_NE(dynamic_cast<DefaultMatrix3Control*>(def.get()), nullptr);
    EXPECT_TRUE(SameTM(ValueOf(*def, 0), Matrix3()));
    const Matrix3 oldParent = TransMatrix(Point3(1, 0, 0));
    const Matrix3 newParent = RotateZMatrix(kQuarter) * TransMatrix(Point3(0, 4, 0));
    const Matrix3 world = TransMatrix(Point3(3, 3, 3));
    EXPECT_NE(def->ChangeParents(0, oldParent, newParent, world), 0);
    EXPECT_TRUE(SameTM(ValueOf(*def, 0) * newParent, world));

    Own<FixedMatrix3Control> fixed(new FixedMatrix3Control(TransMatrix(Point3(1, 2, 3))));
    EXPECT_EQ(fixed->ChangeParents(0, oldParent, newParent, world), 0);
    EXPECT_TRUE(SameTM(fixed->Value(), TransMatrix(Point3(1, 2, 3))));
    Own<KeyedMatrix3Control> keyed(new KeyedMatrix3Control());
    EXPECT_EQ(keyed->ChangeParents(0, oldParent, newParent, world), 0);
    EXPECT_EQ(keyed->NumKeys(), 0);

    // A clone is a default controller with the same value.
    RemapDir* remap = NewRemapDir();
    Own<Control> copy(remap->CloneRef(def.get()));
    remap->DeleteThis();
    ASSERT_NE(dynamic_cast<DefaultMatrix3Control*>(copy.get()), nullptr);
    EXPECT_TRUE(SameTM(ValueOf(*copy, 0), ValueOf(*def, 0)));
}

// Between keys the translation and scale move linearly and the rotation
// turns; outside them the nearest key holds, each answer with its validity.
TEST_F(ControllerTest, KeyedControllerInterpolatesBetweenKeys) {
    Own<KeyedMatrix3Control> keyed(new KeyedMatrix3Control());
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 50), Matrix3()));  // no key: identity
    keyed->SetKey(100, TransMatrix(Point3(10, 0, 0)));
    keyed->SetKey(0, Matrix3());
    keyed->SetKey(200, RotateZMatrix(kQuarter) * TransMatrix(Point3(10, 0, 0)));
    ASSERT_EQ(keyed->NumKeys(), 3);
    EXPECT_EQ(keyed->Keys()[1].first, 100);

    const struct {
        TimeValue t;
        Matrix3 expected;
        Interval valid;
    } cases[] = {
        {-50, Matrix3(), Interval(TIME_NegInfinity, 0)},
        {0, Matrix3(), Interval(TIME_NegInfinity, 0)},
        {25, TransMatrix(Point3(2.5f, 0, 0)), Interval(25, 25)},
        {150, RotateZMatrix(kQuarter / 2) * TransMatrix(Point3(10, 0, 0)), Interval(150, 150)},
        {300, RotateZMatrix(kQuarter) * TransMatrix(Point3(10, 0, 0)), Interval(200, TIME_PosInfinity)},
    };
    for (const auto& c : cases) {
        Interval valid;
        EXPECT_TRUE(SameTM(ValueOf(*keyed, c.t, &valid), c.expected)) << "at " << c.t;
        EXPECT_EQ(valid, c.valid) << "at " << c.t;
    }
    // A key set again at the same time replaces it.
    keyed->SetKey(100, TransMatrix(Point3(20, 0, 0)));
    EXPECT_EQ(keyed->NumKeys(), 3);
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 50), TransMatrix(Point3(10, 0, 0))));
}

// While animating a value set at t becomes a key there; with the animate
// switch off the change made at t moves the whole animation.
TEST_F(ControllerTest, AnimateSwitchDecidesBetweenKeyAndOffset) {
    Own<KeyedMatrix3Control> keyed(new KeyedMatrix3Control());
    SetXFormPacket first(idTM, TransMatrix(Point3(1, 0, 0)));
    keyed->SetValue(40, &first);  // no key yet: the first one is made at t
    ASSERT_EQ(keyed->NumKeys(), 1);
    EXPECT_EQ(keyed->Keys()[0].first, 40);

    AnimateOn();
    SetXFormPacket at100(idTM, TransMatrix(Point3(5, 0, 0)));
    keyed->SetValue(100, &at100);
    ASSERT_EQ(keyed->NumKeys(), 2);

    AnimateOff();
    SetXFormPacket move(Point3(0, 2, 0), idTM, idTM);
    keyed->SetValue(40, &move);
    ASSERT_EQ(keyed->NumKeys(), 2);
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 40), TransMatrix(Point3(1, 2, 0))));
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 100), TransMatrix(Point3(5, 2, 0))));

    // A null request changes nothing.
    keyed->SetValue(40, nullptr);
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 40), TransMatrix(Point3(1, 2, 0))));
}

// SuspendAnimate keeps the switch until ResumeAnimate; pairs nest and an
// unmatched resume changes nothing.
TEST_F(ControllerTest, SuspendAndResumeKeepTheAnimateSwitch) {
    AnimateOn();
    SuspendAnimate();
    AnimateOff();
    EXPECT_FALSE(Animating());
    SuspendAnimate();
    AnimateOn();
    ResumeAnimate();
    EXPECT_FALSE(Animating());
    ResumeAnimate();
    EXPECT_TRUE(Animating());
    ResumeAnimate();
    EXPECT_TRUE(Animating());
}

// A value change made while holding is undone and redone, and every step is
// announced to the dependents.
TEST_F(ControllerTest, ValueChangesAreUndoneAndRedone) {
    auto* fixed = new FixedMatrix3Control(TransMatrix(Point3(1, 0, 0)));
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(0, Matrix3());
    keyed->SetKey(10, TransMatrix(Point3(10, 0, 0)));
    scenetest::Watcher watchFixed(fixed), watchKeyed(keyed);

    theHold.Begin();
    SetXFormPacket move(Point3(0, 0, 3), idTM, idTM);
    fixed->SetValue(0, &move);
    keyed->SetValue(0, &move);
    theHold.Accept(L"Move");
    EXPECT_TRUE(SameTM(fixed->Value(), TransMatrix(Point3(1, 0, 3))));
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 10), TransMatrix(Point3(10, 0, 3))));
    const int changes = watchFixed.Count(REFMSG_CHANGE, PART_ALL);

    ASSERT_TRUE(theHold.Undo());
    EXPECT_TRUE(SameTM(fixed->Value(), TransMatrix(Point3(1, 0, 0))));
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 10), TransMatrix(Point3(10, 0, 0))));
    EXPECT_EQ(watchFixed.Count(REFMSG_CHANGE, PART_ALL), changes + 1);
    EXPECT_EQ(watchKeyed.Count(REFMSG_CHANGE, PART_ALL), changes + 1);

    ASSERT_TRUE(theHold.Redo());
    EXPECT_TRUE(SameTM(fixed->Value(), TransMatrix(Point3(1, 0, 3))));
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 0), TransMatrix(Point3(0, 0, 3))));
    EXPECT_EQ(keyed->NumKeys(), 2);

    // A controller deleted while a record names it is forgotten by the record.
    fixed->DeleteThis();
    EXPECT_TRUE(theHold.Undo());
    EXPECT_TRUE(SameTM(ValueOf(*keyed, 0), Matrix3()));
    theHold.Reset();
    keyed->DeleteThis();
}

// An undo or redo whose telling of the dependents fails changes nothing: the controller's value
// and the parameter go back, and the entry stays to be undone (redone) once that works again.
TEST_F(ControllerTest, ValueRecordsThatCannotTellTheDependentsChangeNothing) {
    auto* fixed = new FixedMatrix3Control(TransMatrix(Point3(1, 0, 0)));
    auto* keyed = new KeyedMatrix3Control();
    keyed->SetKey(10, TransMatrix(Point3(10, 0, 0)));
    IParamBlock* block = CreateParameterBlock(nullptr, 1);
    bool fail = false;
    hosttest::TestMaker watcher(3);
    watcher.onNotify = [&](ReferenceTarget*, PartID&, RefMessage message) {
        if (fail && message == REFMSG_CHANGE) throw std::bad_alloc();
    };
    watcher.ReplaceReference(0, fixed);
    watcher.ReplaceReference(1, keyed);
    watcher.ReplaceReference(2, block);
    auto state = [&] {
        int param = 0;
        Interval valid = FOREVER;
        block->GetValue(0, 0, param, valid);
        return std::vector<float>{fixed->Value().GetTrans().z, ValueOf(*keyed, 10).GetTrans().z, float(param)};
    };
    const std::vector<float> before = state();
    theHold.Begin();
    SetXFormPacket move(Point3(0, 0, 3), idTM, idTM);
    fixed->SetValue(0, &move);
    keyed->SetValue(0, &move);
    block->SetValue(0, 0, 7);
    theHold.Accept(L"Move");
    const std::vector<float> after = state();
    ASSERT_NE(before, after);

    fail = true;
    EXPECT_THROW(theHold.Undo(), std::bad_alloc);
    EXPECT_EQ(state(), after);
    fail = false;
    ASSERT_TRUE(theHold.Undo());
    EXPECT_EQ(state(), before);
    fail = true;
    EXPECT_THROW(theHold.Redo(), std::bad_alloc);
    EXPECT_EQ(state(), before);
    fail = false;
    ASSERT_TRUE(theHold.Redo());
    EXPECT_EQ(state(), after);
    theHold.Reset();
}

}  // namespace
