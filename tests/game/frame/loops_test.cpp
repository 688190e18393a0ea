// Named loops (the name table, runs, nesting) and the registration of the script functions,
// driven from scripts as the game's scripts drive them.
#include <gtest/gtest.h>

#include <string>

#include "script/lua_callbacks.h"
#include "support/frame_harness.h"

namespace {

// While set, every pass of the loop "transition" (through its call of the script function
// "dotransition", stood in for here) records the loop's index and may act on the loop.
std::vector<int32_t> seen_indexes;
std::function<void()> on_transition_pass;

// Records the index before calling the hook, so each entry is the index of the pass that ran, even
// when the hook then stops or restarts the loop. It returns 0 results to Lua.
int transition_pass(lua_State*) {
    seen_indexes.push_back(frames.loop(Loop::transition).index);
    if (on_transition_pass) on_transition_pass();
    return 0;
}

class LoopTest : public ::testing::Test {
protected:
    FrameHarness h;
    // The tick runs first and the records are cleared after it, so each test sees only its own
    // calls. The hook is reset here so that no test inherits another test's lambda.
    void SetUp() override {
        h.tick();
        h.clear_records();  // what the start of the frame called
        seen_indexes.clear();
        on_transition_pass = nullptr;
        lua_pushcfunction(script_state, transition_pass);
        lua_setglobal(script_state, "dotransition");
    }
    // Setting the global back to nil keeps later tests on the same script state from reaching this
    // file's recorder.
    void TearDown() override {
        lua_pushnil(script_state);
        lua_setglobal(script_state, "dotransition");
    }
};

// find_named_loop takes a pointer and a length, so the embedded NUL in the 11-byte case is
// compared as part of the name and does not end it. Only ASCII capitals fold: the UTF-8 'Ä' bytes
// never match 'a'.
TEST(LoopNames, FoldOnlyAsciiCapitalsAndMatchWholeNames) {
    struct Case {
        std::string name;
        bool found;
    };
    const Case cases[] = {
        {"transition", true}, {"TRANSITION", true}, {"Transition", true}, {"transition ", false},
        {"", false},          {"trans", false},     {"x", true},          {"MF_PARSESTRING", true}, {"mf parsestring", false},
        {"mf_parsestring2", true}, {"tr\xC3\x84nsition", false}, {std::string("transition\0", 11), false},
        {"EDITORZ", true},  // the last capital folds too
    };
    // A non-negative result means the name was found.
    for (const Case& c : cases) EXPECT_EQ(find_named_loop(c.name.data(), c.name.size()) >= 0, c.found) << c.name;
    EXPECT_EQ(find_named_loop("Update", 6), int32_t(Loop::update));
}

TEST_F(LoopTest, ScriptsRunALoopByNameForItsCount) {
    struct Case {
        const char* call;
        std::vector<int32_t> passes;
    };
    const Case cases[] = {
        {"MF_loop('Transition', 3)", {0, 1, 2}},
        {"MF_loop('transition', 2.9)", {0, 1}},
        {"MF_loop('transition', 0)", {}},
        {"MF_loop('transition', -1)", {}},
        {"MF_loop('transition', -0.5)", {}},
        {"MF_loop('transition')", {}},
        {"MF_loop('transition', 'many')", {}},
        {"MF_loop('no such loop', 5)", {}},
    };
    for (const Case& c : cases) {
        seen_indexes.clear();
        // Running is preset to 99 and the index to 0, so a run that ends with running 1 and index
        // equal to the count must have rewritten both. For example, a count of 2.9 runs passes 0
        // and 1 and leaves the index at 2. Zero, negative, missing and non-numeric counts run
        // nothing but still leave running 1 and index 0.
        h.frame().loop(Loop::transition) = {0, 99};
        h.run_script(c.call);
        EXPECT_EQ(seen_indexes, c.passes) << c.call;
        // An unknown name does not touch the loop, so its state is not checked.
        if (std::string(c.call).find("no such") == std::string::npos) {
            EXPECT_EQ(h.frame().loop(Loop::transition).running, 1) << c.call;
            EXPECT_EQ(h.frame().loop(Loop::transition).index, int32_t(c.passes.size())) << c.call;
        }
    }
}

TEST_F(LoopTest, AStopInAPassEndsTheRunAfterIt) {
    // Clearing running during pass 0 ends the run with the index still 0, so the index does not
    // advance after a pass that stopped the loop.
    on_transition_pass = [] { frames.loop(Loop::transition).running = 0; };
    h.run_script("MF_loop('transition', 5)");
    EXPECT_EQ(seen_indexes, std::vector<int32_t>{0});
    EXPECT_EQ(h.frame().loop(Loop::transition).index, 0);
}

TEST_F(LoopTest, ANestedRunOfTheSameLoopSharesItsState) {
    // The inner run resets the index; the outer run goes on from where the inner one left it.
    on_transition_pass = [] {
        // Only the first outer pass starts the inner run. The inner run's own passes find two or
        // three entries recorded, so they do not nest again.
        if (seen_indexes.size() == 1) frames.run_loop<Loop::transition>(2);
    };
    h.run_script("MF_loop('transition', 4)");
    // Outer pass 0 records 0. The inner run records 0 and 1 and leaves the index at 2. The outer
    // run steps the index to 3 and records 3, and 4 then ends it.
    EXPECT_EQ(seen_indexes, (std::vector<int32_t>{0, 0, 1, 3}));
}

TEST_F(LoopTest, AScriptThatRestartsARunningLoopStopsAtTheNestingLimit) {
    h.define("restart_transition", "function() MF_loop('transition', 1) end");
    // Each pass calls the script, which starts the same loop again one level deeper. The nesting
    // depth caps this, so there are exactly max_named_loop_depth passes.
    on_transition_pass = [] { call_script(RuntimeString("restart_transition")); };
    h.run_script("MF_loop('transition', 1)");
    EXPECT_EQ(int32_t(seen_indexes.size()), max_named_loop_depth);
    // The depth counter unwinds fully, and reaching the cap reports no error.
    EXPECT_EQ(named_loop_depth, 0);
    EXPECT_TRUE(h.errors.empty());
}

TEST_F(LoopTest, EveryLoopCanBeStartedByName) {
    for (int32_t i = 0; i < named_loop_count; ++i) {
        std::string name = loop_table_entries[i].name;
        h.loop_passes.clear();
        // loop_table_entries is in index order, so the first pass recorded for entry i should
        // carry index i.
        h.run_script("MF_loop('" + name + "', 1)");
        // The first pass that ran is this loop's (its body may run other loops after it).
        EXPECT_EQ(h.loop_passes.empty() ? -1 : h.loop_passes.front(), i) << name;
        // A body leaves the index at the count unless it stopped itself.
        const LoopState& state = h.frame().loops[i];
        EXPECT_TRUE(state.running == 0 || state.index == 1) << name;
    }
}

TEST_F(LoopTest, EveryScriptFunctionIsRegisteredOnceWithItsSharedBodies) {
    lua_State* L = script_state;
    int functions = 0;
    lua_pushglobaltable(L);
    lua_pushnil(L);
    // lua_next needs the key left on the stack, so only the value is popped each time. The final
    // pop removes the global table.
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING && std::string(lua_tostring(L, -2)).rfind("MF_", 0) == 0 &&
            lua_iscfunction(L, -1))
            ++functions;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    // Aliased names are separate keys, so each alias counts toward this total. The asserts below
    // then require the aliases to compare equal to the functions they share a body with.
    EXPECT_EQ(functions, 207);
    h.run_script(R"(
        assert(MF_create == MF_specialcreate and MF_create == MF_effectcreate)
        assert(MF_gpad_string_to_raw == MF_gamepadbuttonid)
        assert(MF_enabletextinput == MF_editor_enable)
        assert(MF_gpad_profile_raw_to_string == MF_gamepadprofilename)
        assert(MF_loop ~= MF_update)
    )");
}

TEST_F(LoopTest, AScriptErrorInACallLeavesNothingQueuedForTheNext) {
    h.define("bad_call", "function() MF_loop({}) end");
    // The value 7 stays queued when bad_call fails on a table argument. Both queues must be empty
    // afterwards, so count_args sees 2 arguments, not 3.
    push_lua_arg_int(7);  // queued for a call that fails
    call_script(RuntimeString("bad_call"));
    ASSERT_EQ(h.errors.size(), 1u);
    EXPECT_NE(h.errors[0].find("string expected"), std::string::npos) << h.errors[0];
    EXPECT_EQ(lua_args.count, 0u);
    EXPECT_EQ(lua_results.count, 0u);
    h.define("count_args", "function(...) return select('#', ...) end");
    call_script(RuntimeString("count_args"), 1, 2);
    EXPECT_EQ(script_int(1), 2);
}

TEST_F(LoopTest, FlowFunctionsActOnlyInGame) {
    h.frame().group_ingame = 0;
    set_num(h.frame().instances_Data_general, 0, 0);
    // Outside the game group none of the three calls changes general slots 0 or 18, or calls
    // doupdate.
    h.run_script("MF_update() MF_intro() MF_credits(4)");
    EXPECT_EQ(num(h.frame().instances_Data_general, 0), 0);
    EXPECT_EQ(num(h.frame().instances_Data_general, 18), 0);
    EXPECT_EQ(h.call_count("doupdate"), 0);

    h.frame().group_ingame = 1;
    // A 10 at slot 6 of general_3 should reach slot 3 of general once the update runs.
    // MF_credits(4) should store 4 at slot 10 of ending.
    set_num(h.frame().instances_Data_general_3, 6, 10);
    h.run_script("MF_update() MF_intro() MF_credits(4)");
    EXPECT_EQ(num(h.frame().instances_Data_general, 0), 0) << "the turn ran and ended";
    EXPECT_EQ(num(h.frame().instances_Data_general, 3), 10);
    EXPECT_EQ(h.call_count("newundo"), 1);
    EXPECT_EQ(num(h.frame().instances_Data_general, 18), 1);
    EXPECT_EQ(num(h.frame().instances_Data_ending, 10), 4);
}

TEST_F(LoopTest, RestartAsksOrRestartsByModeAndSetting) {
    struct Case {
        int mode, ask_setting;
        bool asks, restarts;
    };
    // Mode 0 asks only when the setting is 0. Mode 1 restarts whatever the setting is. Mode 2 does
    // neither.
    const Case cases[] = {{0, 0, true, false}, {0, 1, false, true}, {1, 0, false, true}, {1, 1, false, true},
                          {2, 0, false, false}};
    h.frame().group_ingame = 1;
    for (const Case& c : cases) {
        h.clear_records();
        seen_indexes.clear();
        set_num(h.frame().instances_Data_general_4, 4, c.ask_setting);
        h.run_script("MF_restart(" + std::to_string(c.mode) + ")");
        // A restart runs the transition ("dotransition" is this test's stand-in).
        EXPECT_EQ(seen_indexes.size(), c.restarts ? 1u : 0u) << c.mode << c.ask_setting;
        // Asking shows as the first recorded call being the restart confirmation submenu.
        bool asked = !h.calls.empty() && h.calls[0].text() == "submenu(string restartconfirm)";
        EXPECT_EQ(asked, c.asks) << c.mode << c.ask_setting;
    }
}

TEST_F(LoopTest, InitAgainHandsTheMenuObjectsToTheScripts) {
    h.run_script("MF_initagain()");
    // "init" comes from the body of loop "luasetup".
    ASSERT_EQ(h.call_names(), (std::vector<std::string>{"setupmenu", "init", "setupmods_global"}));
    ASSERT_EQ(h.calls[0].args.size(), 7u);
    EXPECT_EQ(h.calls[0].args[6], "boolean true");
    // Arguments are recorded as a type followed by a value, as in "boolean true". substr(7) drops
    // the first seven characters before the number is parsed and mapped back to an object.
    EXPECT_EQ(object_from_fixed(std::stod(h.calls[0].args[0].substr(7))), h.frame().instances_Data_editor.newest);
}

}  // namespace
