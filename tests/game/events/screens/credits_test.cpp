// The credits roll: a line every 38 ticks until an empty line, the end when the last text has
// left the screen, the skip, and the ending's credit sprites.
#include "screen_fixture.h"

#include <cmath>

#include "objects/active.h"
#include "objects/data_objects.h"

namespace {

// Fixture with Data_general number 2 at 2, no delay in number 14, and number 9 at 24; one tick is
// run first and its records cleared.
class Credits : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general, 2, 2);
        set_num(f.instances_Data_general, 14, 0);
        set_num(f.instances_Data_general, 9, 24);
        h.tick();  // entering the credits loads the world's credits file (none here) into the list
        h.clear_records();
    }
    std::vector<int> line_ticks(int ticks) {
        // Returns the ticks, counted from 1, in which creditstext was called.
        std::vector<int> seen;
        for (int tick = 1; tick <= ticks; ++tick) {
            size_t before = h.calls.size();
            h.tick();
            for (size_t i = before; i < h.calls.size(); ++i)
                if (h.calls[i].name == "creditstext") seen.push_back(tick);
        }
        return seen;
    }
};

TEST_F(Credits, LinesComeEvery38TicksUntilAnEmptyLine) {
    auto* list = static_cast<ListObject*>(f.instances_levellist.newest);
    for (const char* line : {"Made by", "Ann", "", "never shown"}) list->add_line(RuntimeString(line));
    set_num(f.instances_Data_general_3, 14, 1);
    set_num(f.instances_Data_general_4, 17, 0);
    // The first line comes in tick 1 and the next 38 ticks later, in tick 39; the empty line and
    // the one after it bring no call.
    EXPECT_EQ(line_ticks(120), (std::vector<int>{1, 39}));
    // creditstext receives the line and the integer 0.
    EXPECT_EQ(h.calls[0].text(), "creditstext(string Made by, integer 0)");
    EXPECT_EQ(num(f.instances_Data_general_3, 14), 3) << "stopped at the empty line";
}

TEST_F(Credits, TheCreditsEndWhenNoTextIsLeftOnScreen) {
    FrameObject* gone = make(f.instances_Level_introtext);
    FrameObject* at_line = make(f.instances_Level_introtext);
    set_num(gone, 4, -61);
    // -61 is gone and destroyed; -60 stays, and no transition starts while a text is left.
    set_num(at_line, 4, -60);  // exactly at -2.5 cells: still on screen
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 0);
    EXPECT_TRUE(gone->flags & object_destroyed);
    EXPECT_FALSE(at_line->flags & object_destroyed);
    set_num(at_line, 4, -61);
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 1);
    // Once the last text is gone the transition starts once and Data_general number 19 becomes 16.
    EXPECT_EQ(num(f.instances_Data_general, 19), 16);
}

TEST_F(Credits, ASkipIsRefusedDuringATransitionWithinTheDelayOrWithoutFocus) {
    struct Case {
        double transition, delay;
        bool focus, skips;
    };
    for (const Case& c : {Case{1, 0, true, false}, Case{0, 3, true, false}, Case{0, 0, false, false},
                          Case{0, 0, true, true}}) {
        h.clear_records();
        set_num(f.instances_Data_general, 18, c.transition);
        set_num(f.instances_Data_general, 14, c.delay);
        h.set_focus(c.focus);
        h.press_mouse(1);
        h.tick();
        // Released after the tick so the next case's click is a new press.
        h.release_mouse(1);
        EXPECT_EQ(times_called("dotransition()"), c.skips ? 1 : 0) << c.transition << c.delay << c.focus;
    }
}

TEST_F(Credits, TheEndReturnsToTheTitleOnceCovered) {
    set_num(f.instances_Data_general, 19, 16);
    set_num(f.instances_Data_general, 17, 1);
    set_num(f.instances_Data_general_3, 14, 9);
    set_num(f.instances_Data_general_2, 5, 1);  // the menu cursor finds the credits button again
    h.tick();
    // From number 19 at 16 with number 17 at 1, the tick goes to state 4 with group_title at 1,
    // clears Data_general_3 number 14 and asks findmenupos and closemenu once each.
    EXPECT_EQ(num(f.instances_Data_general, 2), 4);
    EXPECT_EQ(f.group_title, 1);
    EXPECT_EQ(num(f.instances_Data_general_3, 14), 0);
    EXPECT_EQ(times_called("findmenupos(string credits)"), 1);
    EXPECT_EQ(times_called("closemenu()"), 1);
}

// The ending's credits (number 6 of Data_ending at 1) and the fast roll (number 7) end in the main
// menu with the game's state put back.
TEST_F(Credits, TheEndingsCreditsReturnToTheMainMenuPuttingTheGameBack) {
    FrameObject* letter = make(f.instances_Title_h);
    FrameObject* hype = make(f.instances_Title_editorhype);
    struct Case {
        double fast;
        bool ending;
    };
    for (const Case& c : {Case{0, false}, Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.fast);
        f.group_ingame = 1;
        set_str(letter, 1, empty_string);
        set_str(hype, 1, empty_string);
        set_num(f.instances_Data_ending, 7, c.fast);
        set_num(f.instances_Data_ending, 6, c.ending ? 1 : 0);
        // Numbers 0, 1 and 10 of Data_ending are set to 3 so the test can see which ones the tick
        // resets.
        for (int k : {0, 1, 10}) set_num(f.instances_Data_ending, k, 3);
        set_num(f.instances_Data_general_2, 23, 1);
        set_num(f.instances_Data_general_4, 2, 1);
        // cover_for(16) is run before the tick in each case.
        cover_for(16);
        h.clear_records();
        h.tick();
        EXPECT_EQ(num(f.instances_Data_ending, 1), 0);
        EXPECT_EQ(num(f.instances_Data_ending, 7), 0);
        EXPECT_EQ(num(f.instances_Data_general_2, 23), 0);
        // setbackcolour and the dimmed title letters come only with the fast roll;
        // changemenu("main") and the reset of numbers 0 and 10 only with the ending; either one
        // takes the game out of play.
        EXPECT_EQ(times_called("setbackcolour()"), c.fast ? 1 : 0);
        EXPECT_EQ(f.group_ingame, c.fast || c.ending ? 0 : 1);
        EXPECT_EQ(str(letter, 1) == "dim_purple", c.fast == 1) << "the title's letters dimmed";
        EXPECT_EQ(str(hype, 1) == "dim_white", c.fast == 1);
        EXPECT_EQ(times_called("changemenu(string main)"), c.ending ? 1 : 0);
        EXPECT_EQ(num(f.instances_Data_ending, 6), 0);
        EXPECT_EQ(num(f.instances_Data_ending, 0), c.ending ? 0 : 3);
        EXPECT_EQ(num(f.instances_Data_ending, 10), c.ending ? 0 : 3);
        EXPECT_EQ(num(f.instances_Data_general, 2), 4) << "the title";
    }
    // A fast roll's end lets the title's noise take over once its transition closes.
    set_num(f.instances_Data_general, 2, 2);
    set_num(f.instances_Data_general_4, 2, 0);
    // With number 18 of Data_general_3 at 1, the tick sets Data_general_4 number 2 to 1.
    set_num(f.instances_Data_general_3, 18, 1);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_4, 2), 1);
}

TEST_F(Credits, TheTextsAreReleasedAfterTheirDelayAndTurnInTheFastRoll) {
    FrameObject* waiting = make(f.instances_Level_introtext);
    FrameObject* turning = make(f.instances_Level_introtext);
    set_num(waiting, 6, -2);
    set_num(turning, 8, 10);
    set_num(f.instances_Data_ending, 7, 1);
    // The three passes are run in this order: countdown, release, turn.
    f.credits_text_countdown();
    f.credits_text_release();
    f.credits_text_turn();
    // The waiting text's number 6 goes from -2 to -1 and its number 0 is set to 1; in the fast
    // roll the turning text turns by its number 8 (10) and keeps number 0 at 0.
    EXPECT_EQ(num(waiting, 6), -1);
    EXPECT_EQ(num(waiting, 0), 1) << "released";
    EXPECT_EQ(num(turning, 0), 0);
    EXPECT_FLOAT_EQ(turning->get_angle(), 10);
}

// The ending's credit sprites, one event at a time: shown, started on their place, pulled and
// eased toward their target, their speed damped when it carries them away.
TEST_F(Credits, EndingSpritesStartEaseTowardTheirTargetAndAreDamped) {
    auto* sprite = static_cast<Active*>(make(f.instances_Ending_credits));
    set_num(sprite, 0, 1);
    set_num(sprite, 3, 100);
    set_num(sprite, 4, 50);
    // Start moves number 0 from 1 to 2 and copies the place (numbers 3 and 4: 100, 50) into
    // numbers 12 and 14 and numbers 13 and 15.
    f.ending_sprite_start();
    EXPECT_EQ(num(sprite, 0), 2);
    for (auto [k, v] : {std::pair{12, 100}, {14, 100}, {13, 50}, {15, 50}}) EXPECT_EQ(num(sprite, k), v) << k;
    sprite->set_visible(false);
    f.ending_sprite_show();
    EXPECT_EQ(num(sprite, 0), 3);
    EXPECT_TRUE(is_shown(sprite));

    auto set_values = [&](std::initializer_list<std::pair<int, double>> values) {
        for (auto [k, v] : values) set_num(sprite, k, v);
    };
    // The position stays at (100, 50) and the target numbers 12 and 13 are 10 away on each axis;
    // the pull adds 0.2 to each speed.
    set_values({{1, 0}, {2, 0}, {12, 110}, {13, 60}});
    f.ending_sprite_pull();
    EXPECT_DOUBLE_EQ(num(sprite, 1), 0.2);
    EXPECT_DOUBLE_EQ(num(sprite, 2), 0.2);

    // Number 12 moves a fifth of the way from 100 toward number 14 (110), to 102; numbers 16 and
    // 17 then hold number 14 or 15 less the new position, 110 - 101.6 and 60 - 51.6.
    set_values({{12, 100}, {14, 110}, {13, 50}, {15, 60}});
    f.ending_sprite_follow();
    EXPECT_DOUBLE_EQ(num(sprite, 12), 102);
    EXPECT_DOUBLE_EQ(num(sprite, 3), 101.6) << "eased with the new smoothed target";
    EXPECT_DOUBLE_EQ(num(sprite, 13), 52);
    EXPECT_DOUBLE_EQ(num(sprite, 4), 51.6);
    EXPECT_DOUBLE_EQ(num(sprite, 16), 110 - 101.6);
    EXPECT_DOUBLE_EQ(num(sprite, 17), 60 - 51.6);

    struct Case {
        double dx, vx, dy, vy;
        double after_vx, after_vy;
    };
    // A gap of 9 with a speed of the opposite sign scales that speed by 0.7; a gap of 8, or a
    // speed of the same sign as the gap, leaves it unchanged.
    for (const Case& c : {Case{9, -1, -9, 1, -0.7, 0.7}, Case{-9, 1, 9, -1, 0.7, -0.7}, Case{8, -1, -8, 1, -1, 1},
                          Case{9, 1, -9, -1, 1, -1}}) {
        set_values({{16, c.dx}, {1, c.vx}, {17, c.dy}, {2, c.vy}});
        f.ending_sprite_damp_x_neg();
        f.ending_sprite_damp_x_pos();
        f.ending_sprite_damp_y_pos();
        f.ending_sprite_damp_y_neg();
        EXPECT_DOUBLE_EQ(num(sprite, 1), c.after_vx) << c.dx << " " << c.vx;
        EXPECT_DOUBLE_EQ(num(sprite, 2), c.after_vy) << c.dy << " " << c.vy;
    }
}

TEST_F(Credits, AnEndingSpriteShrinksByAFifthPerTickAndGoesAtFifteen) {
    auto* sprite = static_cast<Active*>(make(f.instances_Ending_credits));
    set_num(sprite, 0, 1);
    h.tick(3);
    // Three ticks carry a new sprite from state 1 to 3.
    EXPECT_EQ(num(sprite, 0), 3) << "new, starting, growing in consecutive ticks";
    sprite->set_y_scale(1.0f, false);
    set_num(sprite, 0, 4);
    // In state 4 the y scale is multiplied by 0.8 each tick; after 14 ticks it is 0.8^14, about
    // 0.044, and the sprite still exists.
    h.tick(14);
    EXPECT_NEAR(sprite->y_scale, std::pow(0.8, 14), 1e-4);
    EXPECT_FALSE(sprite->flags & object_destroyed);
    // The fifteenth tick destroys it.
    h.tick();
    EXPECT_TRUE(sprite->flags & object_destroyed);
}

}  // namespace
