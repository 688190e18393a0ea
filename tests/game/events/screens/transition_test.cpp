// The screen transition: the blobs close, signal the covered moment, open and go, slow or fast;
// a hold keeps them closed; the return to the title acts in the tick after the cover.
#include "screen_fixture.h"

#include "audio/channels.h"

namespace {

// start() makes the two blobs by hand; blob and big keep pointing at them after they are
// destroyed, and the tests read them only while they are still live.
class Transition : public ScreenTest {
protected:
    FrameObject* blob = nullptr;
    FrameObject* big = nullptr;

    // What "dotransition" makes: one blob and one big blob, closing.
    void start(int32_t action, int32_t speed) {
        // The speed goes into general 23: 0 is slow and covers on tick 42, 1 is fast and covers on
        // tick 22.
        start_transition(action);
        set_num(f.instances_Data_general, 23, speed);
        blob = make(f.instances_Transition_blob);
        big = make(f.instances_Transition_bigblob);
        // Both blobs start at state 1. The hold test expects -1 while held and 2 once released,
        // with the small blob's motion of 4 and 3 turning to -4 and -3.
        set_num(blob, 0, 1);
        set_num(big, 0, 1);
        set_num(blob, 1, 4);
        set_num(blob, 2, 3);
    }
    // An instance not yet destroyed (destroyed ones leave the list in the next update).
    static bool live(const InstanceList& list) {
        // Slots are read from index 1, as the start tests' loops do; slot 0 is never checked.
        for (size_t i = 1; i < list.slots.size(); ++i)
            if (list.slots[i].instance && !(list.slots[i].instance->flags & object_destroyed)) return true;
        return false;
    }
};

TEST_F(Transition, CoversTurnsAndEndsOnTheStatedTicks) {
    struct Case {
        int32_t speed, cover_tick, end_tick;
    };
    // Each case gives the first tick with the covered signal, the first tick with general_3's
    // variable 18 at 2 (two ticks after the cover), and the first tick with no live blob; the loop
    // stops there, or after 100 ticks.
    for (const Case& c : {Case{0, 42, 92}, Case{1, 22, 47}}) {
        start(5, c.speed);
        int covered = 0, finishing = 0, ended = 0;
        for (int tick = 1; tick <= 100 && !ended; ++tick) {
            h.tick();
            if (!covered && num(f.instances_Data_general, 17) == 1) covered = tick;
            if (!finishing && num(f.instances_Data_general_3, 18) == 2) finishing = tick;
            if (!live(f.instances_Transition_blob) && !live(f.instances_Transition_bigblob)) ended = tick;
        }
        EXPECT_EQ(covered, c.cover_tick) << c.speed;
        EXPECT_EQ(finishing, c.cover_tick + 2) << c.speed;
        EXPECT_EQ(ended, c.end_tick) << c.speed;
        EXPECT_EQ(num(f.instances_Data_general_3, 18), 0) << "finished when the big blob went";
        // One more tick is needed before the speed resets, because destroyed blobs leave their
        // lists only in the next update.
        h.tick();
        EXPECT_EQ(num(f.instances_Data_general, 23), 0) << "with no blob left the speed falls back to slow";
    }
}

TEST_F(Transition, AHoldStaysClosedUntilReleasedAndRunsNoAction) {
    set_num(f.instances_Data_general, 2, 0);
    set_num(f.instances_Data_general_3, 24, 1);
    start(19, 1);
    // Thirty fast ticks pass the cover tick of 22, yet the signal reads 2, not 1, so the title
    // action tied to 1 never runs.
    h.tick(30);
    EXPECT_EQ(num(f.instances_Data_general, 17), 2);
    EXPECT_EQ(num(blob, 0), -1);
    EXPECT_EQ(num(big, 0), -1);
    EXPECT_EQ(num(f.instances_Data_general, 2), 0) << "the title's action waits for a covered signal of 1";

    // Releasing the hold turns both blobs to state 2 and reverses the motion within one tick; the
    // signal stays 2 and is not raised to 1 again.
    set_num(f.instances_Data_general_3, 24, 0);
    h.tick();
    EXPECT_EQ(num(blob, 0), 2);
    EXPECT_EQ(num(big, 0), 2);
    EXPECT_EQ(num(blob, 1), -4) << "the motion turns";
    EXPECT_EQ(num(blob, 2), -3);
    EXPECT_EQ(num(f.instances_Data_general, 17), 2) << "no second covered signal";
}

TEST_F(Transition, TheReturnToTheTitleActsInTheTickAfterTheCover) {
    set_num(f.instances_Data_general, 2, 0);
    set_str(f.instances_Data_general_2, 7, RuntimeString("Data\\Worlds\\wood\\Music\\"));
    set_str(f.instances_Data_general_2, 5, RuntimeString("tune"));
    set_num(f.instances_Data_editor, 14, 3);
    set_num(f.instances_Data_general_4, 14, 1);
    f.group_title = 1;
    FrameObject* background = make(f.instances_Title_background);
    background->set_visible(false);
    start(19, 1);
    // At fast speed, 22 ticks reach the cover tick, with the signal at 1 and the mode still 0: the
    // return waits one more tick.
    h.tick(22);
    // The volumes are set after the cover so the next tick's drop to 0 can be seen.
    for (uint32_t channel : {0u, 1u, 2u}) set_channel_volume(game_channels, channel, 50);
    EXPECT_EQ(num(f.instances_Data_general, 17), 1);
    EXPECT_EQ(num(f.instances_Data_general, 2), 0);
    // In this tick the mode goes to 4 and the signal to 0; general 14 is set to 10 and counted
    // down once, to 9; the music folder returns to "Data\\Music\\" and the tune is emptied.
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general, 2), 4);
    EXPECT_EQ(num(f.instances_Data_general, 17), 0);
    EXPECT_EQ(num(f.instances_Data_general, 14), 10 - 1) << "then counted down once";
    EXPECT_EQ(str(f.instances_Data_general_2, 7), "Data\\Music\\");
    EXPECT_TRUE(str(f.instances_Data_general_2, 5).empty());
    EXPECT_EQ(f.group_title, 0) << "from a shared level the title group goes off";
    EXPECT_EQ(num(f.instances_Data_editor, 14), 0);
    EXPECT_EQ(num(f.instances_Data_general_4, 2), 1) << "after the ending the second layer takes over";
    EXPECT_TRUE(background->flags & object_visible) << "the title objects shown again";
    for (uint32_t channel : {0u, 1u, 2u}) EXPECT_EQ(get_channel_volume(game_channels, channel), 0) << channel;
}

// From a shared level played from the list, the transition of action 61 goes back to the list.
TEST_F(Transition, ASharedLevelReturnsToTheListWhenCovered) {
    set_num(f.instances_Data_general, 2, 0);
    set_num(f.instances_Data_editor, 14, 3);
    set_num(f.instances_Data_editor_3, 14, 1);
    set_str(f.instances_Data_general_2, 5, RuntimeString("tune"));
    // Ending variables 0, 1, 4 and 6 start at 2, and the return is expected to clear each of them,
    // along with editor variables 0, 1 and 14.
    for (int k : {0, 1, 4, 6}) set_num(f.instances_Data_ending, k, 2);
    show_selector(false);
    f.group_ingame = 1;
    set_num(f.instances_Data_editor, 0, 1);
    set_num(f.instances_Data_editor, 1, 1);
    set_num(f.instances_Data_general, 14, 0);
    FrameObject* selector = make(f.instances_Editor_selector);
    set_num(selector, 0, 3);
    FrameObject* covers[] = {make(f.instances_Game_bordercover), make(f.instances_Game_bordercover_2)};
    for (FrameObject* cover : covers) cover->set_visible(true);
    FrameObject* background = make(f.instances_Title_background);
    background->set_visible(false);
    // Cover for action 61, then the return step: one pass of the back-to-list loop, in-game group
    // off, title group on, and the single-levels menu opened.
    cover_for(61);
    f.return_to_level_list_on_cover();
    EXPECT_EQ(h.pass_count("loop_backtolevellist"), 1);
    EXPECT_FALSE(f.group_ingame);
    EXPECT_TRUE(f.group_title);
    EXPECT_EQ(num(f.instances_Data_general, 2), 4);
    for (int k : {0, 1, 14}) EXPECT_EQ(num(f.instances_Data_editor, k), 0) << k;
    EXPECT_EQ(times_called("changemenu(string playlevels_single)"), 1);
    EXPECT_EQ(num(selector, 0), 0);
    EXPECT_EQ(num(f.instances_Data_general, 14), 5) << "the input waits";
    for (FrameObject* cover : covers) EXPECT_FALSE(is_shown(cover));
    EXPECT_TRUE(is_shown(background));
    EXPECT_EQ(num(f.instances_Data_editor_3, 14), 0);
    EXPECT_EQ(num(f.instances_Data_general, 17), 0);
    EXPECT_TRUE(str(f.instances_Data_general_2, 5).empty()) << "no music to head for";
    EXPECT_TRUE(is_shown(f.instances_Intro_selector.newest));
    for (int k : {0, 1, 4, 6}) EXPECT_EQ(num(f.instances_Data_ending, k), 0) << k;

    // Out of play the return does nothing; from play the custom-levels menu's return opens its menu
    // on the code entry.
    h.clear_records();
    // Emptied first, so the later "customlevels_play_get" can only come from the return to the
    // play-levels menu.
    set_str(f.instances_Data_editor_4, 8, empty_string);
    f.run_loop<Loop::backtolevellist>(1);
    f.run_loop<Loop::backtoplaylevels>(1);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_TRUE(str(f.instances_Data_editor_4, 8).empty());
    // Only once the in-game group is on (with the title group off) does the play-levels return
    // act, turning the title group back on.
    f.group_ingame = 1;
    f.group_title = 0;
    f.run_loop<Loop::backtoplaylevels>(1);
    EXPECT_EQ(times_called("changemenu(string playlevels)"), 1);
    EXPECT_TRUE(f.group_title);
    EXPECT_EQ(str(f.instances_Data_editor_4, 8), "customlevels_play_get");
}

}  // namespace
