// The turn: the scripts' functions of a move and of an undo turn in their order, the queued turn
// sounds, the texts an undo removes, and the undo and idle loops around it.
#include "../in_game_test.h"

#include <algorithm>

#include "audio/channels.h"
#include "game/constants/string_constants.h"
#include "game/frame/state.h"
#include "objects/random.h"

namespace {

using Turns = InGameTest<>;

// The script functions a move turn is expected to call, in order: "doupdate" and "code" each come
// four times, "conversion" sits at index 10 and "mapcursor_setonlevel" at index 17. There is no
// "cursorcheck", because the move test makes the cursor check unnecessary.
const Strings move_turn_calls = {
    "doupdate", "smallclear", "setunitmap", "code", "updateeffecthistory", "fallblock", "doupdate", "code",
    "statusblock", "domaprotation", "conversion", "fallblock", "doupdate", "code", "levelblock", "block",
    "dolevelconversions", "mapcursor_setonlevel", "doupdate", "smallclear", "setunitmap", "code", "findplayer",
    "checkturnsound", "effectblock", "diceblock", "shorteffectblock", "groupcheck", "destroylevel_do",
    "update_cleanup", "newundo", "animate", "cleanup", "do_mod_hook"};

// Away from the main world, so that the cursor check is made.
const Strings undo_turn_calls = {
    "doupdate", "smallclear", "setunitmap", "code", "reseteffecthistory", "statusblock", "doupdate", "code",
    "mapcursor_setonlevel", "doupdate", "smallclear", "setunitmap", "code", "findplayer", "checkturnsound",
    "effectblock", "diceblock", "cursorcheck", "update_cleanup", "animate", "cleanup"};

// Data_general number 0 set to 1 asks for a move turn. The turn clears it back to 0.
TEST_F(Turns, AMoveTurnCallsTheScriptsInOrderAndEndsWithTheModHook) {
    FrameObject* unit = make("object001");
    // A unit with flag 17 and number 19 at 2 comes out with the flag cleared, number 19 lowered to
    // 1 and number 18 set to 4.
    set_flag(unit, 17, true);
    set_num(unit, 19, 2);
    set_num(unit, 18, 0);
    FrameObject* resting = make("object001");
    set_num(resting, 19, 0);
    // With string 8 equal to string 1, the turn skips the cursor check, so the call list matches
    // move_turn_calls.
    set_str(f.instances_Data_general, 8, str(f.instances_Data_general, 1));  // no cursor check
    set_num(f.instances_Data_general, 0, 1);
    frames.run_loop<Loop::update>(1);
    EXPECT_EQ(h.call_names(), move_turn_calls);
    EXPECT_EQ(h.calls.back().text(), "do_mod_hook(string turn_end)");
    EXPECT_EQ(h.calls[10].text(), "conversion(boolean true)");
    EXPECT_EQ(h.calls[17].text(), "mapcursor_setonlevel(integer -1)");
    EXPECT_EQ(num(f.instances_Data_general, 0), 0);
    EXPECT_FALSE(flag(unit, 17));
    EXPECT_EQ(num(unit, 19), 1);
    EXPECT_EQ(num(unit, 18), 4);
    EXPECT_EQ(num(resting, 19), 0) << "no lower than 0";
    EXPECT_EQ(h.pass_count("loop_funnyupdate"), 0) << "only in the level view";
    // Once Data_sprite number 16 is 1 (the level view), the next turn also runs the
    // loop_funnyupdate pass once.
    set_num(f.instances_Data_sprite, 16, 1);
    set_num(f.instances_Data_general, 0, 1);
    frames.run_loop<Loop::update>(1);
    EXPECT_EQ(h.pass_count("loop_funnyupdate"), 1);
}

// In the level view a turn gives its effect parameters to every marked edge on the screen
// (flag 21, at 0 or more on both axes) but those of kind 4.
TEST_F(Turns, TheLevelViewsTurnSetsTheEffectsOfTheMarkedEdges) {
    set_num(f.instances_Data_sprite, 16, 1);
    // Only the first case gets effect parameters. The others fail one condition each: unmarked,
    // kind 4, x of -1, or y of -1.
    struct Case {
        int32_t x, y;
        double kind;
        bool marked, set;
    };
    std::vector<std::pair<FrameObject*, bool>> edges;
    for (const Case& c : {Case{0, 0, 0, true, true}, Case{5, 5, 0, false, false}, Case{5, 5, 4, true, false},
                          Case{-1, 5, 0, true, false}, Case{5, -1, 0, true, false}}) {
        FrameObject* edge = make("edge", c.x, c.y);
        set_num(edge, 0, c.kind);
        set_flag(edge, 21, c.marked);
        edges.emplace_back(edge, c.set);
    }
    set_num(f.instances_Data_general, 0, 1);
    frames.run_loop<Loop::update>(1);
    for (auto [edge, set] : edges) EXPECT_EQ(edge->effect_parameters != nullptr, set) << position_x(edge) << "," << position_y(edge);
}

// Number 2 in Data_general number 0 asks for an undo turn. Texts marked with 3 go (a level intro
// text by number 9, a custom text by number 13), one marked 2 stays, and the infinity object is
// removed unmarked.
TEST_F(Turns, AnUndoTurnRemovesTheMarkedTextsAndRecordsNoUndoStep) {
    FrameObject* marked = make("Level_introtext");
    FrameObject* kept = make("Level_introtext");
    FrameObject* custom = make("Hud_customtext");
    FrameObject* infinity = make("Special_infinity");
    set_num(marked, 9, 3);
    set_num(kept, 9, 2);
    set_num(custom, 13, 3);
    // A string 8 unlike string 1 makes the turn call "cursorcheck". Its answer of 7 lands in
    // Data_editor_2 number 9.
    set_str(f.instances_Data_general, 8, RuntimeString("elsewhere"));
    h.answer("cursorcheck", {"7"});
    set_num(f.instances_Data_general, 0, 2);
    frames.run_loop<Loop::update>(1);
    const Strings names = h.call_names();
    EXPECT_EQ(names, undo_turn_calls);
    EXPECT_EQ(h.call_count("doupdate"), 3);
    EXPECT_EQ(h.call_count("code"), 3);
    EXPECT_EQ(h.call_count("newundo"), 0);
    EXPECT_EQ(h.call_count("do_mod_hook"), 0);
    EXPECT_EQ(h.calls[5].text(), "statusblock(nil, boolean true)");
    EXPECT_EQ(names.back(), "cleanup");
    EXPECT_EQ(num(f.instances_Data_editor_2, 9), 7);
    EXPECT_TRUE(destroyed(marked));
    EXPECT_FALSE(destroyed(kept));
    EXPECT_TRUE(destroyed(custom));
    EXPECT_TRUE(destroyed(infinity));
    EXPECT_EQ(num(f.instances_Data_general, 0), 0);
}

TEST_F(Turns, QueuedSoundsAreConsumedAndSilentOnesCleared) {
    // Data_general_2 strings 1 and 2 hold the first and second queued sound, and Data_general_5
    // number 6 drops a "move" sound only in first place. So "move_hi2" first is dropped, while
    // "move5" second still plays.
    struct Case {
        const char* first;
        const char* second;
        double no_step_sounds;  // a first sound of the "move" family is then dropped
        Strings played;         // (one at most: a play without sound data leaves its channel free)
    };
    const Case cases[] = {
        {"silent", "step", 0, {}},
        {"move3", "move", 1, {}},
        {"", "silent", 0, {}},
        {"move4", "", 0, {"move4"}},
        {"move_hi2", "", 1, {}},
        {"", "move5", 1, {"move5"}},
    };
    for (const Case& c : cases) {
        // Every channel is freed before each case, so a sound from an earlier case cannot count as
        // played.
        for (GameChannel& channel : game_channels) channel.sound_id = -1;
        set_str(f.instances_Data_general_2, 1, RuntimeString(c.first));
        set_str(f.instances_Data_general_2, 2, RuntimeString(c.second));
        set_num(f.instances_Data_general_5, 6, c.no_step_sounds);
        set_num(f.instances_Data_general, 0, 1);
        frames.run_loop<Loop::update>(1);
        EXPECT_TRUE(str(f.instances_Data_general_2, 1).empty()) << c.first;
        EXPECT_TRUE(str(f.instances_Data_general_2, 2).empty()) << c.second;
        Strings played;
        for (const char* name : {"move4", "move_hi2", "move5"})
            if (std::any_of(std::begin(game_channels), std::end(game_channels), [&](const GameChannel& channel) {
                    // The sound_id >= 0 test keeps a free channel (-1) from matching a lookup
                    // whose id is also -1.
                    return channel.sound_id >= 0 && channel.sound_id == lookup_sound(RuntimeString(name)).id;
                }))
                played.push_back(name);
        EXPECT_EQ(played, c.played) << c.first << " " << c.second;
    }
}

// With group_ingame at 0, neither loop calls a script and the turn request stays at 1.
TEST_F(Turns, OutOfPlayATurnDoesNothing) {
    f.group_ingame = 0;
    set_num(f.instances_Data_general, 0, 1);
    frames.run_loop<Loop::update>(1);
    frames.run_loop<Loop::undo>(1);
    EXPECT_TRUE(h.calls.empty());
    EXPECT_EQ(num(f.instances_Data_general, 0), 1);
}

// Whether the "undo" script answers 1 or 0, the loop makes one undo turn: "reseteffecthistory"
// once and the request cleared. Only answer 1 also plays an undo sound.
TEST_F(Turns, UndoRunsAnUndoTurnWhateverTheScriptAnswers) {
    // The sound "undo1" to "undo5" on a channel, or "".
    auto undo_sound = [] {
        for (const GameChannel& c : game_channels)
            for (int n = 1; n <= 5; ++n)
                if (c.sound_id >= 0 && c.sound_id == lookup_sound(RuntimeString("undo" + std::to_string(n))).id)
                    return "undo" + std::to_string(n);
        return std::string();
    };
    // The variant is one draw of the event generator over 1 to 5.
    const uint32_t seed = 0x2468ACE1u, drawn = seed * 214013u + 2531011u;
    const std::string variant = "undo" + std::to_string(((((drawn >> 16) & 0x7FFF) * 5u) >> 15) + 1);
    for (const char* answer : {"1", "0"}) {
        for (GameChannel& c : game_channels) c.sound_id = -1;
        // Reseeding for each answer makes both rounds draw the same variant.
        shared_random_state = seed;
        h.clear_records();
        h.answer("undo", {answer});
        frames.run_loop<Loop::undo>(1);
        EXPECT_EQ(h.call_names().front(), "undo") << answer;
        EXPECT_EQ(h.call_count("reseteffecthistory"), 1) << answer;
        EXPECT_EQ(num(f.instances_Data_general, 0), 0) << answer;
        EXPECT_EQ(undo_sound(), answer == std::string("1") ? variant : "") << answer << ": the sound only when a step was undone";
    }
}

// An "idleblockcheck" answer of true stops the "command(string idle)" call. The idle loop leaves
// Data_general number 3 equal to the 12 put in Data_general_3 number 6.
TEST_F(Turns, IdleSendsTheCommandOnlyWhenNothingBlocksIt) {
    set_num(f.instances_Data_general_3, 6, 12);
    h.answer("idleblockcheck", {"true"});
    frames.run_loop<Loop::idle>(1);
    EXPECT_EQ(h.call_count("command"), 0);
    h.answer("idleblockcheck", {"false"});
    frames.run_loop<Loop::idle>(1);
    EXPECT_EQ(h.calls.back().text(), "command(string idle)");
    EXPECT_EQ(num(f.instances_Data_general, 3), 12);
}

// Restarting sets Data_general number 23 to 1, flag 6 on, number 19 to 3 and number 18 to 1, and
// calls only "dotransition".
TEST_F(Turns, RestartAsksForTheTransition) {
    set_num(f.instances_Data_general, 23, 0);
    frames.run_loop<Loop::restartnow>(1);
    EXPECT_EQ(num(f.instances_Data_general, 23), 1);
    EXPECT_TRUE(flag(f.instances_Data_general, 6));
    EXPECT_EQ(num(f.instances_Data_general, 19), 3);
    EXPECT_EQ(num(f.instances_Data_general, 18), 1);
    EXPECT_EQ(h.call_names(), Strings{"dotransition"});
}

}  // namespace
