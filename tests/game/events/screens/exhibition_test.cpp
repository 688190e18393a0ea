// The exhibition mode: the timed reset or Ctrl + T wipes exactly the current world's progress
// groups once the screen is covered; the thanks screen counts while no transition is on screen.
#include "screen_fixture.h"

#include "objects/ini.h"

namespace {

// Fixture for the exhibition tests: every test starts in exhibition setting 2, in the world named
// "wood" (the first string of Data_general, whose groups the wipe clears) and in game mode 0,
// which the wipe ends by switching to mode 6.
class Exhibition : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        set_num(f.instances_Data_general_4, 3, 2);  // on, without the timed reset
        set_str(f.instances_Data_general, 1, RuntimeString("wood"));
        // Game mode 0. The wipe test expects it to become 6, the mode in which the thanks screen
        // counts.
        set_num(f.instances_Data_general, 2, 0);
    }
};

TEST_F(Exhibition, CtrlTWipesTheFourGroupsOfTheCurrentWorld) {
    INI* save = newest_ini(f.instances_Ini_save);
    // "wood_complete" and the other world's "stone" are filled as well, so the checks below can
    // show that the wipe clears only the four named groups and not every group that begins with
    // the world's name.
    for (const char* group : {"wood", "wood_prize", "wood_bonus", "wood_clears", "wood_complete", "stone"})
        save->set_value(RuntimeString(group), RuntimeString("1level"), 1);
    // 60000 played ticks is past the 54000 at which setting 1 resets, so this tick shows that
    // setting 2 ignores the played time.
    set_num(f.instances_Data_general_3, 23, 60000);
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 0) << "no timed reset in mode 2";

    // Both keys are held before the same tick; the combination starts exactly one transition and
    // nothing is wiped yet.
    h.press_key(0x400000E0);
    h.press_key('t');
    h.tick();
    EXPECT_EQ(times_called("dotransition()"), 1);
    // The wipe is carried out in the tick in which the blobs cover the screen.
    FrameObject* blob = make(f.instances_Transition_blob);
    set_num(blob, 0, 1);
    set_num(blob, 6, 41);
    h.tick();
    // Each entry pairs a group with whether its "1level" value survives: the four "wood" groups go
    // to 0, "wood_complete" and "stone" keep 1.
    for (auto [group, kept] : {std::pair{"wood", false}, std::pair{"wood_prize", false}, std::pair{"wood_bonus", false},
                               std::pair{"wood_clears", false}, std::pair{"wood_complete", true}, std::pair{"stone", true}})
        EXPECT_EQ(save->get_value(RuntimeString(group), RuntimeString("1level"), 0), kept ? 1 : 0) << group;
    EXPECT_EQ(num(f.instances_Data_general, 2), 6);
}

TEST_F(Exhibition, TheTimedResetComesAfterFifteenMinutesOfPlay) {
    // Setting 1 turns the timed reset on, which the fixture's setting 2 leaves off.
    set_num(f.instances_Data_general_4, 3, 1);
    struct Case {
        double played, mode;
        int resets;
    };
    // 54000 is fifteen minutes at 60 ticks a second. 53999 in mode 0 is one tick short, 54000 in
    // mode 1 is in time but in the wrong mode, and only 54000 in mode 0 resets.
    for (const Case& c : {Case{53999, 0, 0}, Case{54000, 1, 0}, Case{54000, 0, 1}}) {
        h.clear_records();
        set_num(f.instances_Data_general, 2, c.mode);
        // Cleared before each case so every case starts from the same state, whatever the case
        // before it did.
        set_num(f.instances_Data_general, 18, 0);
        set_num(f.instances_Data_general_3, 23, c.played);
        f.exhibition_timed_reset();
        EXPECT_EQ(times_called("dotransition()"), c.resets) << c.played << " in mode " << c.mode;
        // The played count goes back to 0 only when a reset was started; otherwise it is left as
        // it was.
        EXPECT_EQ(num(f.instances_Data_general_3, 23), c.resets ? 0 : c.played);
    }
}

TEST_F(Exhibition, TheThanksScreenIsLeftWithConfirmAfterItsTime) {
    // 80 counts on the thanks screen, with the confirm flag raised: enough for leaving to start a
    // transition with action 18.
    set_num(f.instances_Demo_thanks, 0, 80);
    set_num(f.instances_Data_controls, 8, 1);
    f.exhibition_thanks_done();
    EXPECT_EQ(num(f.instances_Data_general, 19), 18);
    EXPECT_EQ(num(f.instances_Data_general, 18), 1);
    EXPECT_EQ(times_called("dotransition()"), 1);
    // Fakes the covered screen for action 18, the value the previous step wrote into number 19, so
    // the leave event runs as it would once the blobs cover the screen.
    cover_for(18);
    f.exhibition_leave_thanks();
    EXPECT_EQ(num(f.instances_Data_general_3, 21), 1);
}

TEST_F(Exhibition, TheControlFlagsAreClearedEveryTick) {
    // Control flags 12 to 17 are left out: these are the ones the reset must clear.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20}) set_num(f.instances_Data_controls, k, 1);
    set_num(f.instances_Data_controls_editor_3, 14, 1);
    f.control_flags_reset();
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 20}) EXPECT_EQ(num(f.instances_Data_controls, k), 0) << k;
    EXPECT_EQ(num(f.instances_Data_controls_editor_3, 14), 0);
}

TEST_F(Exhibition, TheThanksScreenCountsOnlyWithoutATransition) {
    set_num(f.instances_Data_general, 2, 6);
    // Mode 6 with no transition: each of the three ticks adds one, from 0 to 3.
    h.tick(3);
    EXPECT_EQ(num(f.instances_Demo_thanks, 0), 3);
    FrameObject* blob = make(f.instances_Transition_blob);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Demo_thanks, 0), 3);
    blob->destroy();
    // A negative count stays as it is, so -5 is a way to hold the thanks screen still.
    set_num(f.instances_Demo_thanks, 0, -5);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Demo_thanks, 0), -5) << "a negative start is never counted";
}

}  // namespace
