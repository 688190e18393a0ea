// The script state's garbage goes at the pace the scripts make it, while they run and once a tick;
// scripts cannot change that pace; finalisers that call game functions cannot disturb values on
// their way to a script; and a state at its memory limit fails only the script that asked.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "platform/log.h"
#include "script/lua_callbacks.h"
#include "script/lua_host.h"
#include "script/script_collection.h"
#include "script/script_lock.h"
#include "script_fixture.h"
#include "support/stdout_capture.h"

namespace {

int state_kb() { return lua_gc(script_state, LUA_GCCOUNT, 0); }

// Reads a global without compiling a chunk, which would allocate and so step the collector.
lua_Integer global_int(const char* name) {
    lua_getglobal(script_state, name);
    const lua_Integer n = lua_tointeger(script_state, -1);
    lua_pop(script_state, 1);
    return n;
}

// The tests that churn hundreds of megabytes run on one thread: ThreadSanitizer, which makes each
// fresh megabyte cost a tenth of a second, has nothing to look for in them.
#if defined(__SANITIZE_THREAD__)
#define SKIP_UNDER_THREAD_SANITIZER() GTEST_SKIP() << "one thread: nothing for ThreadSanitizer to see"
#else
#define SKIP_UNDER_THREAD_SANITIZER() (void)0
#endif

class ScriptCollection : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        run("collectgarbage()");   // no garbage of earlier tests
        collect_script_garbage();  // and the allocation counted from here
    }
    void TearDown() override {
        run("garbage, kept, finalised, most, after = nil collectgarbage()");
        ScriptTest::TearDown();
    }

    static void call(const char* name) {
        call_lua_function(name);
        EXPECT_TRUE(shown_boxes().empty()) << name << ": " << shown_boxes().front();
    }
};

// The scripts' garbage goes at the pace they make it: each tick keeps a new 100-kilobyte string
// and drops the one it kept 10 ticks before, and the state stays near the megabyte they keep at a
// time, where steps of the least size would let it reach ten.
TEST_F(ScriptCollection, KeepsPaceWithWhatTheScriptsAllocate) {
    run("kept = {} function garbage(tick) kept[tick % 10] = string.rep(string.rep('x', 1024), 100) end");
    const int base_kb = state_kb();
    int most_kb = 0;
    for (int tick = 0; tick < 600; ++tick) {
        lua_getglobal(script_state, "garbage");
        lua_pushinteger(script_state, tick);
        ASSERT_EQ(lua_pcall(script_state, 1, 0, 0), LUA_OK);
        collect_script_garbage();
        most_kb = std::max(most_kb, state_kb() - base_kb);
    }

    EXPECT_GT(most_kb, 1000);
    EXPECT_LT(most_kb, 4000);
}

// What one script call throws away is collected while it runs: the state stays within a few times
// what the call keeps, whatever the script asks of the collector first.
TEST_F(ScriptCollection, GarbageGoesWhileTheScriptThatMadeItRuns) {
    SKIP_UNDER_THREAD_SANITIZER();
    struct Case {
        const char* what;
        const char* loop;
        const char* kept;
    } cases[] = {
        // 200 KB kept at the end, some 200 MB allocated on the way.
        {"a string built by appends",
         "local s, chunk = '', string.rep('x', 100) "
         "for i = 1, 2000 do s = s .. chunk most = math.max(most, collectgarbage('count')) end "
         "kept = #s",
         "200000"},
        {"short-lived tables",
         "local t for i = 1, 400000 do t = {i, i + 1} "
         "if i % 256 == 0 then most = math.max(most, collectgarbage('count')) end end "
         "kept = t[2]",
         "400001"},
    };
    for (const Case& c : cases) {
        run("collectgarbage()");
        const int base_kb = state_kb();
        run((std::string("function churn() most = 0 ") + c.loop + " end").c_str());
        // None of these changes the pace, or starts the state's own collector.
        run("collectgarbage('setpause', 1000) collectgarbage('setstepmul', 100) collectgarbage('restart')");
        EXPECT_EQ(eval("collectgarbage('isrunning')"), "false") << c.what;
        call("churn");

        EXPECT_LT(std::stoi(eval("math.floor(most)")) - base_kb, 16 * 1024) << c.what;
        EXPECT_GT(std::stoi(eval("math.floor(most)")), base_kb) << c.what;
        EXPECT_EQ(eval("collectgarbage('isrunning')"), "false") << c.what;
        EXPECT_EQ(eval("kept"), c.kept) << c.what;
        // Each step takes its count hook away: the scripts run without it until the next is due.
        EXPECT_EQ(eval("debug.gethook()"), "nil") << c.what;
    }
}

// A tick's step follows what the scripts allocated, not what they keep: with 100 MB kept and the
// collector resting after a cycle, a tick finishes no cycle (the finaliser of garbage made before it
// would run); ticks that make a megabyte of garbage each still finish one, and the state stays
// within a few times what they keep.
TEST_F(ScriptCollection, ALargeStateCostsNoWholeCycleATick) {
    SKIP_UNDER_THREAD_SANITIZER();
    run("kept = string.rep(string.rep('x', 1024), 100 * 1024)");
    run("collectgarbage() finalised = 0 setmetatable({}, {__gc = function() finalised = finalised + 1 end})");
    const int kept_kb = state_kb();
    ASSERT_GT(kept_kb, 100 * 1024);
    collect_script_garbage();
    collect_script_garbage();
    EXPECT_EQ(eval("finalised"), "0");

    run("function garbage() for i = 1, 16 do local s = string.rep(string.rep('y', 1024), 64) end end");
    int most_kb = 0;
    for (int tick = 0; tick < 3000 && eval("finalised") == "0"; ++tick) {
        call("garbage");
        collect_script_garbage();
        most_kb = std::max(most_kb, state_kb());
    }
    EXPECT_EQ(eval("finalised"), "1");
    EXPECT_LT(most_kb, 3 * kept_kb);
}

// Between two cycles the collector rests until the scripts allocate more; ticks alone still end
// the rest, so what was thrown away before a quiet stretch is finalised during it.
TEST_F(ScriptCollection, TicksAloneFinaliseGarbageWhileTheScriptsAllocateNothing) {
    auto finalised = [] { return global_int("finalised"); };
    run("finalised = 0 setmetatable({}, {__gc = function() finalised = finalised + 1 end})");
    for (int tick = 0; tick < 1000 && finalised() == 0; ++tick) collect_script_garbage();
    ASSERT_EQ(finalised(), 1);
    for (int tick = 0; tick < 200; ++tick) collect_script_garbage();  // the cycle ends, and rests

    run("setmetatable({}, {__gc = function() finalised = finalised + 1 end})");
    for (int tick = 0; tick < 600 && finalised() == 1; ++tick) collect_script_garbage();
    EXPECT_EQ(finalised(), 2);
}

// A finaliser that raises is reported as any script error is, wherever its step ran, and the game
// goes on: the stack as it was, the script that was running carries on, the state's own collector
// still stopped, later finalisers run.
TEST_F(ScriptCollection, AFinaliserThatRaisesIsReportedAndCollectionGoesOn) {
    struct Case {
        const char* step;
        void (*collect)();
    } cases[] = {
        {"the tick's step",
         [] {
             for (int tick = 0; tick < 1000 && shown_boxes().empty(); ++tick) collect_script_garbage();
         }},
        {"a step while a script runs",
         [] {
             run("function garbage() for i = 1, 400000 do local t = {i} end after = true end");
             call_lua_function("garbage");
             EXPECT_EQ(eval("after"), "true");
         }},
    };
    lua_State* L = script_state;
    for (const Case& c : cases) {
        shown_boxes().clear();
        run("collectgarbage()");
        const int height = lua_gettop(L);
        run("finalised = 0 setmetatable({}, {__gc = function() error('finaliser broke', 0) end})");
        std::string logged;
        {
            StdoutCapture out;
            LogEnabledScope on;
            c.collect();
            log_flush();
            logged = out.text();
        }
        ASSERT_EQ(shown_boxes().size(), 1u) << c.step;
        EXPECT_EQ(shown_boxes()[0],
                  "Lua error|Lua error: error in __gc metamethod (finaliser broke)\nPlease report this to the developers.")
            << c.step;
        EXPECT_NE(logged.find("Lua error: error in __gc metamethod (finaliser broke)\n"), std::string::npos) << logged;
        EXPECT_EQ(lua_gettop(L), height) << c.step;
        EXPECT_EQ(eval("collectgarbage('isrunning')"), "false") << c.step;

        run("setmetatable({}, {__gc = function() finalised = finalised + 1 end})");
        for (int tick = 0; tick < 1000 && eval("finalised") == "0"; ++tick) collect_script_garbage();
        EXPECT_EQ(eval("finalised"), "1") << c.step;
        EXPECT_EQ(shown_boxes().size(), 1u) << c.step;
    }
}

// What scripts keep of collectgarbage works as it always has; a finaliser's error inside it goes
// to the script, and the state's own collector stays stopped.
TEST_F(ScriptCollection, ScriptsKeepCountCollectAndStep) {
    run("garbage = {} for i = 1, 20000 do garbage[i] = {i} end garbage = nil");
    // The count is in kilobytes, the bytes past the last whole kilobyte its fraction. The global is
    // there before the count goes in, so that nothing is allocated between the count and the read.
    run("count = 0");
    run("count = collectgarbage('count')");
    lua_getglobal(script_state, "count");
    const double counted_bytes = lua_tonumber(script_state, -1) * 1024;
    lua_pop(script_state, 1);
    EXPECT_EQ(counted_bytes, double(state_kb()) * 1024 + lua_gc(script_state, LUA_GCCOUNTB, 0));
    run("count = nil");
    EXPECT_EQ(eval("type(collectgarbage('step'))"), "boolean");
    const int before_kb = state_kb();
    EXPECT_EQ(eval("collectgarbage('collect')"), "0");
    EXPECT_LT(state_kb(), before_kb - 500);
    EXPECT_EQ(eval("collectgarbage('step', 1 << 20)"), "true");  // a step of a gigabyte ends a cycle
    EXPECT_THAT(eval("select(2, pcall(collectgarbage, 'generational'))"),
                testing::HasSubstr("invalid option 'generational'"));

    run("setmetatable({}, {__gc = function() error('in a step', 0) end})");
    EXPECT_EQ(eval("select(2, pcall(function() repeat until collectgarbage('step') end))"),
              "error in __gc metamethod (in a step)");
    EXPECT_EQ(eval("collectgarbage('isrunning')"), "false");
    EXPECT_TRUE(shown_boxes().empty());
}

// The game function a finaliser calls below: it queues arguments of its own for a script, reads its
// result, and returns two results.
void nested_game_function() {
    push_lua_arg_string("nested argument ");
    push_lua_arg_int(7);
    call_lua_function("nested_target");
    push_lua_result_string(get_lua_result_string(1));
    push_lua_result_int(42);
}

// Values queued for a call are pushed onto the stack while a finaliser may run: nothing of the game
// lets it run there, so the collector is forced to, a whole cycle at each of the push's allocations.
// The finaliser's game function queues and pushes values of its own; the call still gets exactly its
// own arguments, and the finaliser its results.
TEST_F(ScriptCollection, FinalisersCallingGameFunctionsDuringAPushLeaveTheValuesWhole) {
    register_lua_function("MF_nested", script_function_wrapper<nested_game_function>);
    run(R"(
        function nested_target(s, n) return s .. n end
        finalised, early, started, nested_results = 0, 0, false, true
        finalisable = {__gc = function()
            finalised = finalised + 1
            if not started then early = early + 1 end
            local text, n = MF_nested()
            nested_results = nested_results and text == 'nested argument 7' and n == 42
        end}
        function sink(...) started = true received = table.pack(...) end
    )");
    lua_State* L = script_state;
    // The garbage is made where no script runs, so that no step finalises any of it before the push.
    lua_getglobal(L, "finalisable");
    for (int i = 0; i < 200; ++i) {
        lua_newtable(L);
        lua_pushvalue(L, -2);
        lua_setmetatable(L, -2);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    std::vector<std::string> words;
    for (int i = 0; i < 300; ++i) {
        words.push_back(std::string(200, char('a' + i % 26)) + std::to_string(i));
        push_lua_arg_string(RuntimeString(words.back()));
        begin_lua_arg_table();
        push_lua_arg_int(i);
        end_lua_arg_table();
    }
    const int pause = lua_gc(L, LUA_GCSETPAUSE, 100);
    const int step_multiplier = lua_gc(L, LUA_GCSETSTEPMUL, 1 << 20);
    lua_gc(L, LUA_GCRESTART, 0);
    call_lua_function("sink");
    lua_gc(L, LUA_GCSTOP, 0);
    lua_gc(L, LUA_GCSETPAUSE, pause);
    lua_gc(L, LUA_GCSETSTEPMUL, step_multiplier);

    EXPECT_TRUE(shown_boxes().empty()) << shown_boxes().front();
    EXPECT_NE(global_int("early"), 0) << "no finaliser ran while the values were pushed";
    EXPECT_EQ(eval("nested_results"), "true");
    ASSERT_EQ(eval("received.n"), "600");
    for (int i = 0; i < 300; ++i) {
        const std::string at = std::to_string(2 * i + 1);
        EXPECT_EQ(eval("received[" + at + "]"), words[i]) << i;
        EXPECT_EQ(eval("received[" + at + " + 1][1]"), std::to_string(i)) << i;
    }
    EXPECT_EQ(lua_args.count, 0u);
    EXPECT_EQ(lua_results.count, 0u);
    run("received = nil collectgarbage()");
}

// A script that keeps allocating until the state is at its limit gets Lua's memory error, reported
// as script errors are; what it held goes, and the next tick's scripts run.
TEST_F(ScriptCollection, AScriptAtTheMemoryLimitGetsNotEnoughMemoryAndTheGameGoesOn) {
    const size_t limit = size_t(state_kb() + 32 * 1024) * 1024;
    const size_t previous = set_script_memory_limit(limit);
    run("function grow() local t = {} while true do t[#t + 1] = {#t} end end "
        "function fine() return string.rep('y', 1000) end");
    const int height = lua_gettop(script_state);
    call_lua_function("grow");
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0], "Lua error|Lua error: not enough memory\nPlease report this to the developers.");
    EXPECT_EQ(lua_result_count, 0);
    EXPECT_EQ(lua_gettop(script_state), height);

    collect_script_garbage();
    call_lua_function("fine");
    EXPECT_EQ(get_lua_result_string(1), RuntimeString(std::string(1000, 'y')));
    EXPECT_EQ(shown_boxes().size(), 1u);
    set_script_memory_limit(previous);
}

// The names that package.searchpath and the module searcher make, and their "no file" lines, are
// made in the state: one that a long rep or many templates would make larger than the limit gets
// the script "not enough memory", and the game goes on. Below the limit a name is made whole, in
// time that follows its length: a million separators replaced one at a time in place would move
// a terabyte.
TEST_F(ScriptCollection, SearchingAPathMakesItsNamesWithinTheLimit) {
    SKIP_UNDER_THREAD_SANITIZER();
    run("saved_path = package.path");
    const size_t previous = set_script_memory_limit(size_t(state_kb() + 32 * 1024) * 1024);
    struct Case {
        const char* what;
        const char* call;
    } cases[] = {
        {"a separator replaced by a long text", "package.searchpath(string.rep('.', 1e6), 'x/?', '.', string.rep('r', 1e4))"},
        {"a name repeated by one template", "package.searchpath(string.rep('n', 1e4), string.rep('?', 1e6))"},
        {"the lines of many templates", "package.searchpath(string.rep('n', 1e4), string.rep('?;', 1e4))"},
        {"the module searcher", "(function() package.path = string.rep('?', 1e6) return require(string.rep('m', 1e4)) end)()"},
    };
    for (const Case& c : cases) {
        run((std::string("ok, err = pcall(function() return ") + c.call + " end) package.path = saved_path").c_str());
        EXPECT_EQ(eval("ok"), "false") << c.what;
        EXPECT_THAT(eval("err"), testing::HasSubstr("not enough memory")) << c.what;
    }

    run("collectgarbage() found, tried = package.searchpath(string.rep('.', 1e6), 'x/?;y/?', '.', 'ab')");
    EXPECT_EQ(eval("found"), "nil");
    EXPECT_EQ(eval("tried == \"\\n\\tno file 'x/\" .. string.rep('ab', 1e6) .. \"'\\n\\tno file 'y/\" .. "
                   "string.rep('ab', 1e6) .. \"'\""),
              "true");
    run("found, tried = nil");
    set_script_memory_limit(previous);
    EXPECT_TRUE(shown_boxes().empty());
}

// The limit leaves room for exactly what the state does not hold: a block that shrank counts at its
// new size. An array of 2^18 values (4 MB) cut down to one would otherwise still count, and a
// megabyte string (its buffer and itself, 2 MB at the most) would not fit in the 4 MB left.
TEST_F(ScriptCollection, TheLimitCountsABlockThatShrankAtItsNewSize) {
    run("local t = {} for i = 1, 1 << 18 do t[i] = i end for i = 2, 1 << 18 do t[i] = nil end t.x = true");
    run("collectgarbage()");
    const size_t in_use = size_t(lua_gc(script_state, LUA_GCCOUNT, 0)) * 1024 + size_t(lua_gc(script_state, LUA_GCCOUNTB, 0));
    const size_t previous = set_script_memory_limit(in_use + (size_t(4) << 20));
    EXPECT_EQ(previous, size_t(1) << 30);
    run("s = string.rep('x', 1 << 20)");
    set_script_memory_limit(previous);
    EXPECT_EQ(eval("#s"), "1048576");
    EXPECT_TRUE(shown_boxes().empty());
    run("s = nil");
}

int finalisers_noted;  // by the game function a finaliser calls

// The tick's step holds the script lock: a thread that looks at the game under the lock sees what
// a finaliser in that step did, with no race between them (ThreadSanitizer watches this).
TEST_F(ScriptCollection, TheTicksStepHoldsTheScriptLock) {
    lua_register(script_state, "note_finalised", [](lua_State*) {
        ++finalisers_noted;
        return 0;
    });
    finalisers_noted = 0;
    run("setmetatable({}, {__gc = function() note_finalised() end})");
    std::atomic<bool> seen = false, given_up = false;
    std::thread looker([&] {
        while (!seen && !given_up)
            with_script_lock(
                [](void* seen) {
                    if (finalisers_noted > 0) static_cast<std::atomic<bool>*>(seen)->store(true);
                },
                &seen);
    });
    for (int tick = 0; tick < 1000 && finalisers_noted == 0; ++tick) collect_script_garbage();
    given_up = finalisers_noted == 0;
    looker.join();
    EXPECT_TRUE(seen);
    run("note_finalised = nil");
}

}  // namespace
