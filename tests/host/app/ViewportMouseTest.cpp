#include "host/app/ViewportMouse.h"

#include "host/app/ChangeForegroundCallback.h"
#include "host/app/CommandMode.h"
#include "host/app/IObjParam.h"
#include "host/app/RotateTransformer.h"
#include "host/app/ScaleTransformer.h"
#include "host/app/ScriptedUser.h"
#include "host/app/TransformSettings.h"
#include "host/viewport/MouseCallBack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A mode that logs its mouse events ("point0 s" = point 0 with shift) and
// its starts, ends and foreground changes.
class LoggedMode : public CommandMode, public MouseCallBack, public ChangeForegroundCallback {
public:
    LoggedMode(const char* name, Log& log, int points = 2) : name_(name), log_(log), points_(points) {}
    int Class() override { return VIEWPORT_COMMAND; }
    int ID() override { return 100; }
    MouseCallBack* MouseProc(int* numPoints) override {
        *numPoints = points_;
        return this;
    }
    ChangeForegroundCallback* ChangeFGProc() override { return this; }
    BOOL ChangeFG(CommandMode* oldMode) override { return oldMode != this && changesForeground; }
    void EnterMode() override { log_.push_back(std::string("enter ") + name_); }
    void ExitMode() override { log_.push_back(std::string("exit ") + name_); }

    int proc(HWND, int msg, int point, int flags, IPoint2 m) override {
        static const char* const names[] = {"abort", "point", "move", "free", "prop"};
        std::string entry = names[msg] + std::to_string(point) + " " + std::to_string(m.x);
        if (flags & MOUSE_SHIFT) entry += " s";
        log_.push_back(entry);
        return answer ? answer(msg) : 1;
    }

    BOOL IsValid() override { return 1; }
    void Invalidate() override {}
    void Validate() override {}
    void callback(TimeValue t) override {
        log_.push_back(std::string("foreground ") + name_ + " " + std::to_string(t));
    }

    bool changesForeground = false;
    std::function<int(int msg)> answer;

private:
    const char* name_;
    Log& log_;
    int points_;
};

class ViewportMouseTest : public ::testing::Test {
protected:
    void SetUp() override { ip->SetStdCommandMode(CID_OBJMOVE); }
    void TearDown() override {
        ip->SetStdCommandMode(CID_OBJMOVE);
        ip->SetTime(0);
    }
    static IPoint2 At(int x) { return IPoint2{x, 10}; }

    IObjParam* ip = GetEditingInterface();
    ScriptedUser user{ip};
    Log log;
};

// Every way of using the mouse reaches the current mode's procedure as the
// right sequence of events.
TEST_F(ViewportMouseTest, EventsReachTheModesProcedure) {
    struct Case {
        const char* what;
        int points;
        std::function<void(ScriptedUser&)> act;
        Log events;
    } cases[] = {
        {"click", 2, [](ScriptedUser& u) { u.ClickViewport(At(1)); }, {"point0 1", "point1 1"}},
        {"click of one point", 1, [](ScriptedUser& u) { u.ClickViewport(At(1)); }, {"point0 1"}},
        {"shift drag",
         2,
         [](ScriptedUser& u) { u.DragViewport(At(0), At(20), MOUSE_SHIFT, 2); },
         {"point0 0 s", "move1 10 s", "move1 20 s", "point1 20 s"}},
        {"free move", 2, [](ScriptedUser& u) { u.MoveMouse(At(5)); }, {"free0 5"}},
        {"right click", 2, [](ScriptedUser& u) { u.RightClickViewport(At(3)); }, {"prop0 3"}},
        {"right click in a drag",
         2,
         [](ScriptedUser& u) {
             u.PressViewport(At(0));
             u.DragTo(At(4));
             EXPECT_TRUE(u.RightClickViewport(At(4)));
             u.DragTo(At(6));  // the sequence is over: a free move
             u.ReleaseViewport(At(6));
         },
         {"point0 0", "move1 4", "abort1 4", "free0 6"}},
    };
    for (const Case& c : cases) {
        LoggedMode mode("m", log, c.points);
        ip->PushCommandMode(&mode);
        log.clear();
        c.act(user);
        EXPECT_EQ(log, c.events) << c.what;
        EXPECT_FALSE(ip->GetViewportMouse().InSequence()) << c.what;
        ip->DeleteMode(&mode);
    }
}

// A procedure answering 0 ends its sequence; a mode taken away in the
// middle of a drag hears it cancelled first.
TEST_F(ViewportMouseTest, SequencesEnd) {
    LoggedMode mode("m", log);
    mode.answer = [](int msg) { return msg == MOUSE_MOVE ? 0 : 1; };
    ip->PushCommandMode(&mode);
    user.DragViewport(At(0), At(10), 0, 2);
    EXPECT_EQ(log, (Log{"enter m", "point0 0", "move1 5", "free0 10"}));

    mode.answer = nullptr;
    log.clear();
    user.PressViewport(At(0));
    user.DragTo(At(7));
    ip->DeleteMode(&mode);
    EXPECT_EQ(log, (Log{"point0 0", "move1 7", "abort1 7", "exit m"}));
    EXPECT_FALSE(ip->GetViewportMouse().InSequence());
    user.ReleaseViewport(At(7));  // to no one
    EXPECT_EQ(log.size(), 4u);
}

// A sequence whose mode stops being current while the button is held
// (another mode pushed, the standard mode set) is cancelled at the next
// event, which then goes to the mode now current; the old mode's release
// reaches no one.
TEST_F(ViewportMouseTest, AModeChangeCancelsTheSequence) {
    struct Case {
        const char* what;
        std::function<void(IObjParam*, CommandMode* other)> change;
        Log events;
    } cases[] = {
        {"another mode pushed",
         [](IObjParam* editing, CommandMode* other) { editing->PushCommandMode(other); },
         {"point0 0", "move1 4", "exit m", "enter o", "abort1 4", "free0 6"}},
        {"the standard mode set",
         [](IObjParam* editing, CommandMode*) { editing->SetStdCommandMode(CID_OBJROTATE); },
         {"point0 0", "move1 4", "exit m", "abort1 4"}},
    };
    for (const Case& c : cases) {
        LoggedMode mode("m", log), other("o", log);
        ip->PushCommandMode(&mode);
        log.clear();
        user.PressViewport(At(0));
        user.DragTo(At(4));
        c.change(ip, &other);
        user.DragTo(At(6));
        user.ReleaseViewport(At(6));
        EXPECT_EQ(log, c.events) << c.what;
        EXPECT_FALSE(ip->GetViewportMouse().InSequence()) << c.what;
        ip->DeleteMode(&other);
        ip->DeleteMode(&mode);
        ip->SetStdCommandMode(CID_OBJMOVE);
    }
}

// Push, set, pop and remove: each change of the current mode ends the old
// one, starts the new one and changes the foreground when it asks to, at
// the current time.
TEST_F(ViewportMouseTest, ModeChangesStartEndAndChangeTheForeground) {
    LoggedMode a("a", log), b("b", log), c("c", log);
    b.changesForeground = true;
    ip->SetTime(320);
    ip->PushCommandMode(&a);
    ip->PushCommandMode(&b);
    ip->GetCommandModeStack().Set(&c);  // replaces b
    EXPECT_EQ(ip->GetCommandModeStack().Depth(), 2);
    ip->GetCommandModeStack().Pop();
    ip->PushCommandMode(&b);
    ip->PushCommandMode(&b);  // already current: nothing
    ip->DeleteMode(&a);       // not current: quietly gone
    ip->GetCommandModeStack().Pop();
    EXPECT_EQ(log, (Log{"enter a", "exit a", "enter b", "foreground b 320", "exit b", "enter c", "exit c", "enter a",
                        "exit a", "enter b", "foreground b 320", "exit b"}));
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_OBJMOVE);
    ip->GetCommandModeStack().Pop();  // the standard mode stays
    EXPECT_EQ(ip->GetCommandMode()->ID(), CID_OBJMOVE);
}

// The scale tools' factors along the axis system's axes, for each tool
// and constraint: the squash keeps the volume.
TEST(ScaleTransformerTest, FactorsByToolAndConstraint) {
    const float f = 2.0f, r = 1 / std::sqrt(2.0f);
    struct Case {
        int commandClass, constraint;
        Point3 factors;
    } cases[] = {
        {USCALE_COMMAND, AXIS_X, Point3(f, f, f)}, {SCALE_COMMAND, AXIS_X, Point3(f, 1, 1)},
        {SCALE_COMMAND, AXIS_Y, Point3(1, f, 1)},  {SCALE_COMMAND, AXIS_Z, Point3(1, 1, f)},
        {SCALE_COMMAND, AXIS_XY, Point3(f, f, 1)}, {SQUASH_COMMAND, AXIS_Z, Point3(r, r, f)},
        {SQUASH_COMMAND, AXIS_X, Point3(f, r, r)}, {SQUASH_COMMAND, AXIS_XY, Point3(f, f, 0.25f)},
    };
    for (const Case& c : cases) {
        const Point3 got = ScaleTransformer::Factors(f, c.commandClass, c.constraint);
        EXPECT_TRUE(got.Equals(c.factors, 1e-5f)) << c.commandClass << " " << c.constraint;
    }
    // Upward drags grow, downward ones shrink, never to nothing or below.
    EXPECT_FLOAT_EQ(ScaleTransformer::Factor(-50), 1.5f);
    EXPECT_FLOAT_EQ(ScaleTransformer::Factor(50), 0.5f);
    EXPECT_GT(ScaleTransformer::Factor(1000), 0.0f);
}

// Half a degree per pixel, counterclockwise upwards; with the snap in
// whole steps of five degrees.
TEST(RotateTransformerTest, AnglesWithAndWithoutSnap) {
    const float degree = 3.14159265f / 180.0f;
    struct Case {
        bool snap;
        int dy;
        float degrees;
    } cases[] = {{false, -60, 30}, {false, 13, -6.5f}, {true, 13, -5}, {true, -17, 10}, {true, 4, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(RotateTransformer(nullptr, c.snap).Angle(c.dy), c.degrees * degree, 1e-5f) << c.snap << " " << c.dy;
}

}  // namespace
