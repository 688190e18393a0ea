// The undo tooltip (the idle count, the show and hide calls, the icon's sway and spring) and the
// play-time clock, tick by tick.
#include "game/events/ingame/map_test.h"

namespace {

// Number 2 of Data_general_2 must be 1 for the idle count in number 1 to rise. Setting it to 0
// resets the count and hides the tooltip.
class UndoTooltip : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        set_num(f.instances_Data_general_2, 2, 1);  // the scripts allow the idle count
    }
    double idle() { return num(f.instances_Data_general_2, 1); }
    Strings tooltip_calls(int ticks) {
        // tick_calls runs the given number of ticks. Only the calls beginning with "undotooltip("
        // are kept.
        Strings texts;
        for (const std::string& t : tick_calls(ticks))
            if (t.rfind("undotooltip(", 0) == 0) texts.push_back(t);
        return texts;
    }
};

TEST_F(UndoTooltip, ShownOnceAfter160IdleTicksAndHiddenOnceWhenTheCountStartsOver) {
    // After 159 ticks the count is 159 and nothing has been shown. The 160th tick makes exactly
    // one show call, and later ticks keep counting without calling again.
    EXPECT_TRUE(tooltip_calls(159).empty());
    EXPECT_EQ(idle(), 159);
    EXPECT_EQ(tooltip_calls(1), Strings{"undotooltip(integer 1)"});
    EXPECT_TRUE(tooltip_calls(20).empty()) << "the count goes on without a second call";
    EXPECT_EQ(idle(), 180);
    set_num(f.instances_Data_general_2, 2, 0);
    EXPECT_EQ(tooltip_calls(1), Strings{"undotooltip(integer 0)"});
    EXPECT_EQ(idle(), 0);
    EXPECT_TRUE(tooltip_calls(3).empty());
}

TEST_F(UndoTooltip, TheCountHoldsOnMapsAndStartsOverDuringAWinOrOutsidePlay) {
    struct Case {
        const char* what;
        InstanceList* list;
        int k;
        double value;
        double after;  // the idle count after one tick from 50
    };
    const Case cases[] = {
        {"plain level", nullptr, 0, 0, 51},
        {"a map", &f.instances_Data_editor, 17, 1, 50},
        {"a completion sequence", &f.instances_Data_general_2, 23, 1, 0},
        {"a win", &f.instances_Data_general, 20, 5, 0},
    };
    // Each case starts the count at 50 and afterwards resets its own switch, so no case leaks into
    // the next. A map holds the count at 50, while a completion sequence or a win resets it to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_num(f.instances_Data_general_2, 1, 50);
        if (c.list) set_num(*c.list, c.k, c.value);
        h.tick();
        EXPECT_EQ(idle(), c.after);
        if (c.list) set_num(*c.list, c.k, 0);
    }
    // A level object holds the count just as a map does. Once it is destroyed and the main menu is
    // set, the next tick resets the count.
    FrameObject* level = make("level");
    set_num(f.instances_Data_general_2, 1, 50);
    h.tick();
    EXPECT_EQ(idle(), 50) << "map level icons exist";
    level->destroy();
    set_str(f.instances_Data_editor, 2, str_main);
    h.tick();
    EXPECT_EQ(idle(), 0) << "outside the in-game menu";
}

TEST_F(UndoTooltip, TheIconSpringsBackTowardItsPlaceAndSways) {
    // In the first tick, number 0 goes from 1 to 2, numbers 3 and 4 are copied into 23 and 24 as
    // the home position, the phase is picked from 0 to 259, and the push in numbers 1 and 2 from
    // -1 to 1.
    FrameObject* icon = make("ControlIcon");
    set_str(icon, 1, str_UndoTooltip);
    set_num(icon, 0, 1);
    set_num(icon, 3, 100), set_num(icon, 4, 50);
    h.tick();
    EXPECT_EQ(num(icon, 0), 2);
    EXPECT_EQ(num(icon, 23), 100);
    EXPECT_EQ(num(icon, 24), 50);
    double phase = num(icon, 5), push_x = num(icon, 1), push_y = num(icon, 2);
    EXPECT_TRUE(phase >= 0 && phase <= 259);
    EXPECT_TRUE(push_x >= -1 && push_x <= 1 && push_y >= -1 && push_y <= 1);
    // From known values: pushed 10 right of and 10 above its home, still, its phase at 359.
    set_num(icon, 1, 0), set_num(icon, 2, 0);
    set_num(icon, 3, 110), set_num(icon, 4, 40);
    set_num(icon, 5, 359);
    h.tick();
    // The push is the distance from the icon to its home times 0.08. The phase steps by one and
    // wraps at 360, so 359 becomes 0, and the angle is 10 x cos of the phase.
    EXPECT_DOUBLE_EQ(num(icon, 1), -0.8) << "(100 - 110) x 0.08";
    EXPECT_DOUBLE_EQ(num(icon, 2), 0.8) << "(50 - 40) x 0.08";
    EXPECT_EQ(num(icon, 5), 0) << "the phase wraps at 360";
    EXPECT_FLOAT_EQ(icon->get_angle(), 10) << "10 x cos 0";
    set_num(icon, 5, 89);
    h.tick();
    EXPECT_EQ(icon->get_angle(), 0) << "10 x cos 90";

    // With Data_general number 5 set to str_m, the new icon's number 0 stays at 1 and the existing
    // icon's phase stays at 90.
    set_str(f.instances_Data_general, 5, str_m);
    FrameObject* still = make("ControlIcon");
    set_str(still, 1, str_UndoTooltip);
    set_num(still, 0, 1);
    h.tick();
    EXPECT_EQ(num(still, 0), 1) << "not animated in the touch-style edition";
    EXPECT_EQ(num(icon, 5), 90) << "nor does the icon already there";
}

TEST_F(UndoTooltip, ThePlayTimeClockAddsASecondEvery60TicksOfPlay) {
    // Number 13 counts ticks from 0 to 59 and number 3 of Data_general_3 counts seconds. Here 58
    // goes to 59, then to 0 as the seconds go from 10 to 11, and 120 more ticks reach 13.
    set_num(f.instances_Data_general_4, 13, 58);
    set_num(f.instances_Data_general_3, 3, 10);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_4, 13), 59);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_4, 13), 0);
    EXPECT_EQ(num(f.instances_Data_general_3, 3), 11);
    h.tick(120);
    EXPECT_EQ(num(f.instances_Data_general_3, 3), 13);
    // Setting either switch stops the clock for a full 60 ticks.
    for (auto [list, k] : {std::pair{&f.instances_Data_general, 2}, {&f.instances_Data_editor, 14}}) {
        set_num(*list, k, 1);
        h.tick(60);
        EXPECT_EQ(num(f.instances_Data_general_3, 3), 13) << "not outside play in the game's own worlds";
        set_num(*list, k, 0);
    }
}

}  // namespace
