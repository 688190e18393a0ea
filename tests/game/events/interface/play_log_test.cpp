// The play log's controls: log steps per tick and their fast-forward keys, the idle tick counter,
// the keys that pick a recorded log, what a playback's transition finishes with, the end of a
// promo playback on any key, and the log file under ./Logs.
#include <SDL.h>

#include <filesystem>

#include "game/constants/string_constants.h"
#include "game/events/interface/binding_fixture.h"
#include "game/events/interface_test.h"
#include "game/frame/state.h"
#include "objects/data_objects.h"
#include "objects/ini.h"
#include "support/temp_folder.h"

namespace {

// Fixture over InterfaceTest whose helpers read and set the play log's switches in Data_log and
// check the transition fields of Data_general that the playback keys set.
class PlayLog : public InterfaceTest {
protected:
    // The log steps one update makes: the passes of "logcheck".
    int log_steps() {
        // Records are cleared before the tick, so pass_count sees only this update's passes of
        // "logcheck" and not those left from earlier ticks.
        h.clear_records();
        h.tick();
        return h.pass_count("loop_logcheck");
    }
    // Number 1 of Data_log is the playback switch and number 2 the recording switch; each helper
    // writes 1 or 0.
    void playback(bool on) { set_num(f.instances_Data_log, 1, on ? 1 : 0); }
    void recording(bool on) { set_num(f.instances_Data_log, 2, on ? 1 : 0); }
    // A transition to finish with the action: what the playback keys start.
    bool transition_started(double action) {
        // Number 19 holds the transition's action and number 18 is 1 while it runs; the same
        // number 18 is what the first test reads as the click block.
        return num(f.instances_Data_general, 19) == action && num(f.instances_Data_general, 18) == 1;
    }
    // Both fields go back to 0, so a later transition_started check cannot pass on what an earlier
    // case left behind.
    void forget_transition() {
        set_num(f.instances_Data_general, 19, 0);
        set_num(f.instances_Data_general, 18, 0);
    }
    // Takes the newest instance of the list as its INI; each list passed here holds an INI as its
    // newest instance.
    INI& ini(InstanceList& list) { return *static_cast<INI*>(list.newest); }
};

// The tests below expect these step counts: none with both switches off, one while recording
// whatever keys are held, and during playback 1, 2 with Control, 12 with Control and Space, and 11
// with Space alone.
TEST_F(PlayLog, PlaybackControlsStepARecordedLog) {
    EXPECT_EQ(log_steps(), 0) << "nothing recorded or played";
    recording(true);
    EXPECT_EQ(log_steps(), 1);
    h.press_key(SDLK_LCTRL);
    h.press_key(SDLK_SPACE);
    EXPECT_EQ(log_steps(), 1) << "a recording has no fast forward";
    h.release_key(SDLK_LCTRL);
    h.release_key(SDLK_SPACE);
    recording(false);

    playback(true);
    EXPECT_EQ(log_steps(), 1);
    h.press_key(SDLK_LCTRL);
    EXPECT_EQ(log_steps(), 2) << "double speed";
    h.press_key(SDLK_SPACE);
    EXPECT_EQ(log_steps(), 12) << "fast forward on top";
    h.release_key(SDLK_LCTRL);
    EXPECT_EQ(log_steps(), 11);
    h.release_key(SDLK_SPACE);

    // A screen transition holds a playback, not a recording.
    FrameObject* blob = make("Transition_blob");
    EXPECT_EQ(log_steps(), 0);
    // Playback is still on here and the blob is still present, yet the recording's single step
    // goes on.
    recording(true);
    EXPECT_EQ(log_steps(), 1);
    blob->destroy();
    // The playback switch was never turned off, so number 18 is set again on this tick.
    EXPECT_EQ(num(f.instances_Data_general, 18), 1) << "a playback blocks clicks every tick";
    // Number 6 is set to 5 first, so the next tick is seen clearing it.
    set_num(f.instances_Data_general_3, 6, 5);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_general_3, 6), 0) << "and clears number 6 of Data_general_3";
}

TEST_F(PlayLog, KeypadKeysPickTheNextOrPreviousRecordedLog) {
    // With 5 sessions, every end value in the table stays between 0 and 4: plus from 7 gives 4,
    // and minus from 1 or 2 gives 0.
    ini(f.instances_Ini_log).set_value(str_general, str_sessions, 5);
    playback(true);
    struct Case {
        int key;
        double from, to;
    };
    const Case cases[] = {{SDLK_KP_PLUS, 2, 2},
                          {SDLK_KP_PLUS, 7, 4},
                          {SDLK_KP_MINUS, 3, 1},
                          {SDLK_KP_MINUS, 1, 0},
                          {SDLK_KP_MINUS, 2, 0}};
    for (const Case& c : cases) {
        set_num(f.instances_Data_log, 0, c.from);
        forget_transition();
        h.clear_records();
        h.press_key(c.key);
        h.tick();
        h.release_key(c.key);
        EXPECT_EQ(num(f.instances_Data_log, 0), c.to) << c.key << " from " << c.from;
        // Each key, whatever the index becomes, starts one transition with action 12, seen as one
        // pass of "loop_transition".
        EXPECT_TRUE(transition_started(12));
        EXPECT_EQ(h.pass_count("loop_transition"), 1);
    }
    // A log that claims the fewest sessions an integer holds: one less is still worked out.
    ini(f.instances_Ini_log).set_value(str_general, str_sessions, INT32_MIN);
    set_num(f.instances_Data_log, 0, 3);
    h.press_key(SDLK_KP_PLUS);
    h.tick();
    h.release_key(SDLK_KP_PLUS);
    // With INT32_MIN sessions, plus from 3 gives INT32_MIN minus 1 as a double, so that bound is
    // worked out without wrapping round to a large positive number.
    EXPECT_EQ(num(f.instances_Data_log, 0), double(INT32_MIN) - 1);

    // Not while a transition runs, nor without a playback.
    for (int key : {SDLK_KP_PLUS, SDLK_KP_MINUS}) {
        // With playback off, neither key changes the index or starts a transition.
        playback(false);
        set_num(f.instances_Data_log, 0, 3);
        forget_transition();
        h.press_key(key);
        h.tick();
        h.release_key(key);
        EXPECT_EQ(num(f.instances_Data_log, 0), 3) << key;
        EXPECT_FALSE(transition_started(12));
    }
    playback(true);
    // A Transition_blob that is present stops the minus key while the playback is on.
    make("Transition_blob");
    set_num(f.instances_Data_log, 0, 3);
    h.press_key(SDLK_KP_MINUS);
    h.tick();
    EXPECT_EQ(num(f.instances_Data_log, 0), 3);
}

TEST_F(PlayLog, DeveloperKeysStartAPlaybackFromPlay) {
    static_cast<INI*>(f.instances_Ini_settings.newest)->set_string(str_settings, str_debug, RuntimeString("1"));
    set_num(f.instances_Data_general_2, 10, 1);
    // Control+F5 needs the debug setting, no playback, play (mode 0) and both keys; Control+O the
    // developer switch only.
    struct Case {
        const char* debug;
        bool developer, playing, control;
        int key;
        double mode;
        bool starts;
    };
    // Each row changes one condition from a starting row. Control+F5 needs debug "1", no playback,
    // mode 0 and Control, but not the developer switch. Control+O needs the developer switch and
    // Control, and starts even with debug "0", playback on and mode 4.
    const Case cases[] = {
        {"1", false, false, true, SDLK_F5, 0, true}, {"0", true, false, true, SDLK_F5, 0, false},
        {"1", true, true, true, SDLK_F5, 0, false},  {"1", true, false, false, SDLK_F5, 0, false},
        {"1", true, false, true, 0, 0, false},       {"1", true, false, true, SDLK_F5, 4, false},
        {"0", true, true, true, SDLK_o, 4, true},    {"1", false, false, true, SDLK_o, 0, false},
        {"1", true, false, false, SDLK_o, 0, false},
    };
    for (const Case& c : cases) {
        static_cast<INI*>(f.instances_Ini_settings.newest)->set_string(str_settings, str_debug, RuntimeString(c.debug));
        set_num(f.instances_Data_general_2, 10, c.developer);
        playback(c.playing);
        set_num(f.instances_Data_general, 2, c.mode);
        // The ingame and title groups are switched on to match the mode the case sets.
        f.group_ingame = c.mode == 0;
        f.group_title = c.mode == 4;
        forget_transition();
        // The tick counter is set to 50, so a started playback shows up as its return to 0.
        set_num(f.instances_Data_general_3, 8, 50);
        h.clear_records();
        if (c.control) h.press_key(SDLK_LCTRL);
        if (c.key) h.press_key(c.key);
        h.tick();
        h.release_key(SDLK_LCTRL);
        if (c.key) h.release_key(c.key);
        EXPECT_EQ(transition_started(12), c.starts) << c.debug << c.developer << c.playing << c.control << c.key << c.mode;
        EXPECT_EQ(h.pass_count("loop_transition"), c.starts ? 1 : 0);
        if (c.starts) {
            EXPECT_EQ(num(f.instances_Data_general_3, 8), 0) << "the tick counter starts again";
        }
        // Each case ends with playback off and one more tick before the next case is set up.
        playback(false);
        h.tick();
    }
}

TEST_F(PlayLog, TransitionsFinishWithTheirAction) {
    // A fast transition with the action, run up to the tick in which it covers the screen (the
    // blobs that "dotransition" makes close and turn; the turn signals number 17 of Data_general).
    auto finish = [&](double action) {
        // Mode 4 is set before each transition, so the checks below can see the action move it to
        // 0.
        set_num(f.instances_Data_general, 2, 4);
        h.clear_records();
        start_transition(to_int(action));
        set_num(f.instances_Data_general, 23, 1);
        FrameObject* blob = make("Transition_blob");
        FrameObject* big = make("Transition_bigblob");
        set_num(blob, 0, 1);
        set_num(big, 0, 1);
        // The loop stops when the blob's number 0 leaves 1. The cap of 40 ticks makes a transition
        // that never turns fail the test instead of running on.
        for (int tick = 0; tick < 40 && num(blob, 0) == 1; ++tick) h.tick();
        EXPECT_EQ(num(blob, 0), 2) << "the transition turned";
        EXPECT_EQ(num(f.instances_Data_general, 17), 0) << action << " finished in the tick of the cover";
        blob->destroy();
        big->destroy();
    };
    playback(true);
    // During playback, action 12 runs "newplayback" once and not "startplayback", and sets mode 0.
    finish(12);
    EXPECT_EQ(num(f.instances_Data_general, 2), 0);
    EXPECT_EQ(h.pass_count("loop_newplayback"), 1);
    EXPECT_EQ(h.pass_count("loop_startplayback"), 0);

    playback(false);
    // Number 23 of Data_general_3 is set to 40, so its return to 0 shows the start.
    set_num(f.instances_Data_general_3, 23, 40);
    finish(12);
    EXPECT_EQ(h.pass_count("loop_startplayback"), 1);
    EXPECT_EQ(num(f.instances_Data_general, 2), 0);
    EXPECT_EQ(num(f.instances_Data_general_3, 23), 0) << "the play tick counter starts again";
    EXPECT_EQ(static_cast<Active*>(f.instances_Title_pressanykey.newest)->flash_interval, 0.2f);

    // The timed promo edition forgets the world's progress and restarts.
    set_str(f.instances_Data_general, 1, RuntimeString("keki"));
    INI& save = ini(f.instances_Ini_save);
    save.set_value(RuntimeString("keki"), RuntimeString("1level"), 3);
    save.set_value(RuntimeString("keki_prize"), RuntimeString("total"), 2);
    save.set_value(RuntimeString("other"), RuntimeString("1level"), 3);
    set_num(f.instances_Data_general_4, 3, 1);
    finish(13);
    EXPECT_EQ(save.get_value(RuntimeString("keki"), RuntimeString("1level"), -1), -1);
    EXPECT_EQ(save.get_value(RuntimeString("keki_prize"), RuntimeString("total"), -1), -1);
    EXPECT_EQ(save.get_value(RuntimeString("other"), RuntimeString("1level"), -1), 3);
    EXPECT_EQ(f.pending_frame, 0);
    // pending_frame goes back to -1, so the check after action 14 sees a value set by that action
    // alone.
    f.pending_frame = -1;

    save.set_value(RuntimeString("keki"), RuntimeString("1level"), 3);
    // Action 14 also sets pending_frame to 0 but leaves the save as it was.
    finish(14);
    EXPECT_EQ(f.pending_frame, 0);
    EXPECT_EQ(save.get_value(RuntimeString("keki"), RuntimeString("1level"), -1), 3) << "only action 13 forgets";
    f.pending_frame = -1;
}

TEST_F(PlayLog, AnyInputEndsAPromoPlaybackAndResetsTheIdleCounter) {
    set_num(f.instances_Data_general, 2, 0);  // in play
    set_num(f.instances_Data_general, 14, 0);
    playback(true);
    h.tick();
    double idle = num(f.instances_Data_general_3, 8);
    h.tick(3);
    EXPECT_EQ(num(f.instances_Data_general_3, 8), idle + 3) << "the idle counter counts outside the editor";

    h.press_key(SDLK_a);
    h.tick();
    h.release_key(SDLK_a);
    // The key clears the counter and the same tick then counts it to 1.
    EXPECT_EQ(num(f.instances_Data_general_3, 8), 1) << "cleared by the key, then counted";
    EXPECT_FALSE(transition_started(13)) << "not in the standard edition";

    // The restart and idle actions of play clear it too, later in the tick; not outside play.
    for (int action : {3, 4}) {
        for (double mode : {0.0, 4.0}) {
            set_num(f.instances_Data_general, 2, mode);
            f.group_title = mode == 4;
            set_num(f.instances_Data_general_3, 8, 50);
            // The hook sets the controls' number for the action at that row of the tick. In play
            // (mode 0) the counter ends at 0; in mode 4 it goes from 50 to 51.
            RowHook pressed("playlog_tick_reset_by_action", [&] { set_num(f.instances_Data_controls, action, 1); });
            h.tick();
            EXPECT_EQ(num(f.instances_Data_general_3, 8), mode == 0 ? 0 : 51) << action << " " << mode;
        }
    }
    set_num(f.instances_Data_general, 2, 0);
    f.group_title = 0;

    // Number 7 of Data_general_3 set to 1 is the condition under which input starts transition 13
    // here, where the earlier key did not.
    set_num(f.instances_Data_general_3, 7, 1);
    h.tick();
    EXPECT_FALSE(transition_started(13)) << "no input, no end";
    h.press_pad_button(1);
    h.tick();
    h.release_pad_button(1);
    EXPECT_TRUE(transition_started(13));
    forget_transition();
    // A tick with nothing held comes between the two inputs, so the key below is a fresh press.
    h.tick();
    h.press_key(SDLK_a);
    h.tick();
    h.release_key(SDLK_a);
    EXPECT_TRUE(transition_started(13)) << "a key as well";
}

TEST_F(PlayLog, TheLogIsWrittenUnderLogsWhichIsMadeWhenMissing) {
    TempFolder dir;
    // The current folder is an empty temporary one, so ./Logs does not exist when Control+L runs.
    InFolder inside(dir.path());
    set_str(f.instances_Data_log, 0, RuntimeString("run1"));
    ListObject* lines = static_cast<ListObject*>(f.instances_Logging_new.newest);
    // The list is emptied first, so the file holds only the two lines added here.
    lines->clear();  // the start's header line
    lines->add_line(RuntimeString("a,1"));
    lines->add_line(RuntimeString("b,2"));
    set_num(f.instances_Data_general_2, 10, 1);
    h.press_key(SDLK_LCTRL);
    h.press_key(SDLK_l);
    h.tick();
    h.release_key(SDLK_l);
    h.release_key(SDLK_LCTRL);
    // Each line is written with a CRLF ending, including the last.
    EXPECT_EQ(read_file_text(dir.path() + "/Logs/run1.txt"), "a,1\r\nb,2\r\n");

    // Every 300 seconds of frame time a recording is saved, a playback never.
    lines->add_line(RuntimeString("c,3"));
    recording(true);
    // The timer is set just under 300 seconds, so this one tick crosses it.
    f.event_timer[timer_playlog_save] = 299.995f;
    h.tick();
    EXPECT_EQ(read_file_text(dir.path() + "/Logs/run1.txt"), "a,1\r\nb,2\r\nc,3\r\n");
    lines->add_line(RuntimeString("d,4"));
    // The recording switch is still on here, yet no save happens once playback is also on.
    playback(true);
    f.event_timer[timer_playlog_save] = 299.995f;
    h.tick();
    EXPECT_EQ(read_file_text(dir.path() + "/Logs/run1.txt"), "a,1\r\nb,2\r\nc,3\r\n");

    // Where the folder cannot be made the game goes on without the file.
    TempFolder blocked;
    InFolder in_blocked(blocked.path());
    // A plain file named Logs takes the folder's name, so the folder cannot be made. Recording is
    // still on, so the save is tried over the next two ticks.
    blocked.write("Logs", "a file, not a folder");
    playback(false);
    f.event_timer[timer_playlog_save] = 299.995f;
    h.tick(2);
    EXPECT_FALSE(std::filesystem::is_directory(blocked.path() + "/Logs"));
}

}  // namespace
