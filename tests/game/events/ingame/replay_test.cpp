// The play log's clocks and the replay of recorded commands.
#include "../in_game_test.h"

#include "game/constants/string_constants.h"
#include "game/frame/state.h"

namespace {

using Replay = InGameTest<>;

// Ticks count at 60 per second, and the fields are unpadded. So 59 ticks are 98 hundredths (59 /
// 60 truncated), 3600 ticks are one minute, and 30 extra ticks are 50 hundredths.
TEST_F(Replay, ClocksReadAsHoursMinutesSecondsAndHundredths) {
    struct Case {
        double ticks;
        const char* text;
    };
    for (const Case& c : {Case{0, "0:0:0:0"}, Case{59, "0:0:0:98"}, Case{3600, "0:1:0:0"},
                          Case{(3 * 3600 + 2 * 60 + 5) * 60 + 30, "3:2:5:50"}}) {
        set_num(f.instances_Data_log, 3, c.ticks);
        frames.run_loop<Loop::gettimestamp>(1);
        EXPECT_EQ(str(f.instances_Data_log, 2).str(), c.text) << c.ticks;
    }
}

// The section "1logs" is keyed by tick. Each logcheck run plays the next entry: "right" becomes a
// command call, and "undo" calls undo instead and sets its delay.
TEST_F(Replay, RecordedCommandsAreReplayedTickByTick) {
    INI* log = newest_ini(f.instances_Ini_log);
    ASSERT_NE(log, nullptr);
    set_num(f.instances_Data_log, 1, 1);
    set_num(f.instances_Data_log, 0, 1);
    set_num(f.instances_Data_log, 3, 0);
    set_num(f.instances_Data_log, 4, 0);
    set_num(f.instances_Data_general, 16, 0);
    log->set_string(RuntimeString("1logs"), RuntimeString("1"), RuntimeString("right"));
    log->set_string(RuntimeString("1logs"), RuntimeString("2"), RuntimeString("undo"));
    log->set_string(RuntimeString("1logs"), RuntimeString("3"), RuntimeString("end"));
    frames.run_loop<Loop::logcheck>(1);
    EXPECT_EQ(h.calls.back().text(), "command(string right)");
    h.clear_records();
    frames.run_loop<Loop::logcheck>(1);
    EXPECT_EQ(h.call_count("command"), 0) << "an undo is not a move";
    EXPECT_EQ(h.call_names().front(), "undo");
    EXPECT_EQ(num(f.instances_Data_general, 3), 9) << "the undo's delay, as a player's first undo";
    EXPECT_EQ(num(f.instances_Data_general, 16), 1);
    h.clear_records();
    // "end" stops the replay: log value 3 becomes -1, and log value 4 has counted the three runs.
    frames.run_loop<Loop::logcheck>(1);
    EXPECT_EQ(num(f.instances_Data_general, 19), 12);
    EXPECT_EQ(num(f.instances_Data_log, 3), -1);
    EXPECT_EQ(num(f.instances_Data_log, 4), 3) << "the replay's own tick count";
}

// The session numbers come from the settings and the log file: at the integer limits the next
// session is still found.
TEST_F(Replay, TheNextSessionIsFoundAtTheIntegerLimits) {
    INI* log = newest_ini(f.instances_Ini_log);
    ASSERT_NE(log, nullptr);
    struct Case {
        double session;
        int32_t sessions;
        double next;
    };
    // Each case sets the "sessions" count in the log's general section and the current session; at
    // INT32_MAX the next session wraps to 1 instead of overflowing.
    const Case cases[] = {{INT32_MAX - 1, INT32_MAX, INT32_MAX},  // "session" 2^31 - 1 in the settings
                          {INT32_MAX, INT32_MAX, 1},
                          {-1e300, -1, 1},  // read as the smallest integer
                          {INT32_MIN, INT32_MIN, 1},
                          {7, 3, 2}};
    for (const Case& c : cases) {
        log->set_value(str_general, str_sessions, c.sessions);
        set_num(f.instances_Data_log, 0, c.session);
        frames.run_loop<Loop::newplayback>(1);
        EXPECT_EQ(num(f.instances_Data_log, 0), c.next) << c.session << " of " << c.sessions;
    }
}

// The world's level tree is read from its save group and handed to storeleveltree split at the
// commas. The last entry, "7level", becomes general string 2.
TEST_F(Replay, LoadGameLeavesThePlayGroupOffAndHandsOverTheLevelTree) {
    set_str(f.instances_Data_general, 1, RuntimeString("levels"));
    ini_set_string(f.instances_Ini_save, RuntimeString("levels"), str_leveltree, RuntimeString("106level,7level"));
    ini_set_string(f.instances_Ini_save, RuntimeString("levels"), str_leveltree_id, RuntimeString("1,2"));
    frames.run_loop<Loop::loadgame>(1);
    EXPECT_FALSE(f.group_ingame);
    EXPECT_EQ(str(f.instances_Data_general, 2).str(), "7level");
    EXPECT_EQ(h.calls.back().text(),
              "storeleveltree(table {string 106level, string 7level}, table {string 1, string 2})");
    EXPECT_EQ(h.call_count("setupmods_levelpack"), 0);
    // Another world sets up its mods when its map file asks for them.
    for (int mods : {0, 1}) {
        set_str(f.instances_Data_general, 1, RuntimeString("pack"));
        newest_ini(f.instances_Ini_map)->set_value(str_general, str_mods, mods);
        h.clear_records();
        frames.run_loop<Loop::loadgame>(1);
        EXPECT_EQ(h.call_count("setupmods_levelpack"), mods);
    }
}

}  // namespace
