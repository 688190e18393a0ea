#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/log.h"
#include "script/lua_host.h"
#include "script/script_lock.h"
#include "script/script_fixture.h"
#include "support/stdout_capture.h"

namespace {

int memory_kb() { return lua_gc(script_state, LUA_GCCOUNT, 0); }

class ScriptCollection : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        run("collectgarbage()");   // no garbage of earlier tests
        collect_script_garbage();  // and the allocation counted from here
    }
    void TearDown() override {
        run("garbage, live, finalised = nil, nil, nil collectgarbage()");
        ScriptTest::TearDown();
    }
};

// The scripts' garbage goes at the pace they make it: each tick keeps a new 100-kilobyte string
// and drops the one it kept 10 ticks before, and the state stays near the megabyte they keep at a
// time, where steps of the least size would let it reach ten.
TEST_F(ScriptCollection, KeepsPaceWithWhatTheScriptsAllocate) {
    run("live = {} function garbage(tick) live[tick % 10] = string.rep('x', 100 * 1024) end");
    const int base_kb = memory_kb();
    int most_kb = 0;
    for (int tick = 0; tick < 600; ++tick) {
        lua_getglobal(script_state, "garbage");
        lua_pushinteger(script_state, tick);
        ASSERT_EQ(lua_pcall(script_state, 1, 0, 0), LUA_OK);
        collect_script_garbage();
        most_kb = std::max(most_kb, memory_kb() - base_kb);
    }

    EXPECT_GT(most_kb, 1000);
    EXPECT_LT(most_kb, 4000);
}

// Below the memory limit a collection is one step of a cycle: 8 MiB of small tables are more than
// one step sweeps. From the limit on, one collection is a whole cycle.
TEST_F(ScriptCollection, AWholeCycleOnlyFromTheMemoryLimitOn) {
    const int base_kb = memory_kb();
    run("garbage = {} for i = 1, 120000 do garbage[i] = {i} end garbage = nil");
    const int small_kb = memory_kb() - base_kb;
    ASSERT_GT(small_kb, 8 * 1024);
    collect_script_garbage();
    EXPECT_GT(memory_kb() - base_kb, small_kb / 2);
    run("collectgarbage()");

    run("garbage = {} for i = 1, 82 * 16 do garbage[i] = string.rep('x', 65536) end garbage = nil");
    ASSERT_GE(memory_kb(), 81920);
    collect_script_garbage();
    EXPECT_LT(memory_kb() - base_kb, 1024);
}

// A finaliser that raises is reported as any script error is, and the game goes on: the stack as
// it was, the automatic collector still stopped, later finalisers run.
TEST_F(ScriptCollection, AFinaliserThatRaisesIsReportedAndCollectionGoesOn) {
    lua_State* L = script_state;
    const int height = lua_gettop(L);
    run("finalised = 0 setmetatable({}, {__gc = function() error('finaliser broke', 0) end})");
    std::string logged;
    {
        StdoutCapture out;
        LogEnabledScope on;
        for (int tick = 0; tick < 1000 && shown_boxes().empty(); ++tick) collect_script_garbage();
        log_flush();
        logged = out.text();
    }
    ASSERT_EQ(shown_boxes().size(), 1u);
    EXPECT_EQ(shown_boxes()[0],
              "Lua error|Lua error: error in __gc metamethod (finaliser broke)\nPlease report this to the developers.");
    EXPECT_NE(logged.find("Lua error: error in __gc metamethod (finaliser broke)\n"), std::string::npos) << logged;
    EXPECT_EQ(lua_gettop(L), height);
    EXPECT_EQ(eval("collectgarbage('isrunning')"), "false");

    run("setmetatable({}, {__gc = function() finalised = finalised + 1 end})");
    for (int tick = 0; tick < 1000 && eval("finalised") == "0"; ++tick) collect_script_garbage();
    EXPECT_EQ(eval("finalised"), "1");
    EXPECT_EQ(shown_boxes().size(), 1u);
}

TEST(ScriptLockDeathTest, TakingTheLockTwiceEndsTheProgram) {
    EXPECT_DEATH(
        {
            lock_lua();
            lock_lua();
        },
        "");
}

}  // namespace
