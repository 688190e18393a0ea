// The in-game commands: control values (as the binding events leave them in Data_controls) become
// "command" calls at most once per move delay, diagonal input sends nothing, restarts wait for
// the transition, and the auto-command fires at its interval.
#include <gtest/gtest.h>

#include <SDL.h>

#include "game/constants/string_constants.h"
#include "game/events/events_fixture.h"

namespace {

class CommandTest : public RunningLevelTest {
protected:
    void SetUp() override {
        RunningLevelTest::SetUp();
        set_num(h.frame().instances_Data_general_3, 6, 10);  // the move delay
        h.clear_records();
    }
    void set_control(int k, double value) { set_num(h.frame().instances_Data_controls, k, value); }
    std::vector<std::string> calls() {
        std::vector<std::string> out = calls_besides_ticking(h);
        h.clear_records();
        return out;
    }
};

TEST_F(CommandTest, EachHeldDirectionSendsItsCommandOncePerDelay) {
    struct Case {
        int axis, other;
        double value;
        int timer;
        std::string call;
    };
    const Case cases[] = {
        {1, 2, 1, 9, "command(string right)"},            {1, 2, -1, 9, "command(string left)"},
        {2, 1, -1, 10, "command(string up)"},             {2, 1, 1, 10, "command(string down)"},
        {10, 11, 1, 11, "command(string right, integer 2)"}, {10, 11, -1, 11, "command(string left, integer 2)"},
        {11, 10, -1, 12, "command(string up, integer 2)"},   {11, 10, 1, 12, "command(string down, integer 2)"},
    };
    Frames& f = h.frame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The bindings record the held controls in every tick (the controls are cleared once a tick).
        auto hold = [&](double axis, double other) {
            set_control(c.axis, axis);
            set_control(c.other, other);
            h.tick();
        };
        hold(c.value, 0);
        EXPECT_EQ(calls(), std::vector<std::string>{c.call});
        // Set to the delay; the countdown later in the same tick has already lowered it once.
        EXPECT_EQ(num(f.instances_Data_general_3, c.timer), 9);
        EXPECT_EQ(num(f.instances_Data_3d, 1), 1);
        hold(c.value, 0);  // held: the repeat timer holds it back (the countdown events lower it)
        EXPECT_TRUE(calls().empty());
        set_num(f.instances_Data_general_3, c.timer, 0);
        hold(c.value, 0);
        EXPECT_EQ(calls(), std::vector<std::string>{c.call});
        set_num(f.instances_Data_general_3, c.timer, 0);
        hold(c.value, 1);  // diagonal
        EXPECT_TRUE(calls().empty());
        set_num(f.instances_Data_general_3, c.timer, 7);
        hold(0, 0);  // released: its timer is cleared at once
        EXPECT_EQ(num(f.instances_Data_general_3, c.timer), 0);
    }
    set_control(1, 1);
    set_str(f.instances_Data_editor, 2, str_pause);  // another menu
    h.tick();
    EXPECT_TRUE(calls().empty());
}

TEST_F(CommandTest, RestartsWaitForTheTransitionAndTheInstantOneMarksTheLevel) {
    Frames& f = h.frame();
    set_control(3, 1);
    h.tick();
    EXPECT_EQ(calls(), std::vector<std::string>{"command(string restart)"});
    create_instance(f.instances_Transition_blob, 0, 0, 1);
    h.tick();
    EXPECT_TRUE(calls().empty());
    h.frame().instances_Transition_blob.newest->destroy();
    set_str(f.instances_Data_editor, 2, str_pause);
    h.tick();
    EXPECT_TRUE(calls().empty()) << "only on the in-game menu";
    set_control(3, 0);
    set_str(f.instances_Data_editor, 2, str_ingame);
    h.press_key(SDLK_LCTRL);
    h.tick();
    h.press_key(SDLK_r);
    h.tick();
    EXPECT_EQ(calls(), std::vector<std::string>{"command(string restart_instant)"});
    EXPECT_TRUE(flag(f.instances_Data_general, 6));
}

TEST_F(CommandTest, IdleRunsItsLoopForEitherSet) {
    Frames& f = h.frame();
    // Set 1 idles whenever the input delay is not negative (the reset events before it clear a
    // delay above 1 or below 0 while set 2 is at rest); set 2 only when the delay is 0.
    struct Case {
        int control;
        double delay;
        bool idles;
    };
    for (const Case& c : {Case{4, 0, true}, Case{4, 1, true}, Case{4, -1, true}, Case{9, 0, true}, Case{9, 1, false},
                          Case{9, -1, false}}) {
        set_control(4, 0);
        set_control(9, 0);
        set_control(c.control, 1);
        set_num(f.instances_Data_general, 3, c.delay);
        h.clear_records();
        h.tick();
        EXPECT_EQ(h.call_count("idleblockcheck"), c.idles ? 1 : 0) << c.control << " at " << c.delay;
    }
}

// With the direction, idle and reset controls at rest, an input delay above 1 or below 0 is
// cleared before it holds anything back; a held idle control of set 2 keeps a negative one.
TEST_F(CommandTest, LettingGoClearsTheInputDelay) {
    struct Case {
        int held;  // a control held through the tick, 0 for none
        double delay, after;
    };
    for (const Case& c : {Case{0, 5, 0}, Case{1, 5, 4}, Case{2, 5, 4}, Case{9, 5, 4}, Case{7, 5, 4}, Case{0, -1, 0},
                          Case{1, -1, 0}, Case{9, -1, -1}}) {
        if (c.held) set_control(c.held, 1);
        set_num(h.frame().instances_Data_general, 3, c.delay);
        h.tick();
        EXPECT_EQ(num(h.frame().instances_Data_general, 3), c.after) << c.held << " held at " << c.delay;
    }
}

TEST_F(CommandTest, TheAutoCommandFiresAtItsInterval) {
    Frames& f = h.frame();
    set_num(f.instances_Data_general_5, 15, 1);
    set_num(f.instances_Data_general_5, 17, 3);
    // The count is tested before it is raised: the first call comes in the update after it reached
    // 3, and as a call clears the count before the raise, every third update after that.
    std::vector<int> fired;
    for (int t = 1; t <= 9; ++t) {
        h.tick();
        if (calls() == std::vector<std::string>{"command_auto()"}) fired.push_back(t);
    }
    EXPECT_EQ(fired, (std::vector<int>{4, 7}));
    set_num(f.instances_Data_general_5, 17, 0);  // no interval: 10
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_5, 17), 10);
    EXPECT_EQ(num(f.instances_Data_general_5, 16), 4);
    set_control(7, 1);
    set_num(f.instances_Data_general, 3, 5);  // between two steps of a held undo, which would clear it too
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_5, 16), 0) << "the reset control clears the count";
    set_num(f.instances_Data_general_5, 15, 0);
    set_control(7, 0);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_5, 16), 0);
}

}  // namespace
