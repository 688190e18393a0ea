#include <gtest/gtest.h>

#include <filesystem>

#include "script/lua_host.h"
#include "runtime/main_loop.h"
#include "script/script_lock.h"
#include "support/wait_until.h"

namespace {

int thread_count() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

int memory_kb() { return lua_gc(script_state, LUA_GCCOUNT, 0); }

// Each test runs in a process of its own, so the collector starts fresh in each.
TEST(ScriptLock, TheCollectorStartsWithTheFirstLockStepsAndStopsAtExit) {
    int before = thread_count();
    lock_lua();
    EXPECT_EQ(thread_count(), before + 1);
    // Garbage made while the automatic collector is stopped.
    ASSERT_EQ(luaL_dostring(script_state, "for i = 1, 20000 do local t = {i, tostring(i)} end"), LUA_OK);
    int garbage_kb = memory_kb();
    unlock_lua();

    lock_lua();  // a second lock starts no second thread
    EXPECT_EQ(thread_count(), before + 1);
    unlock_lua();

    EXPECT_TRUE(wait_until([&] {
        lock_lua();
        const int now_kb = memory_kb();
        unlock_lua();
        return now_kb < garbage_kb / 2;
    })) << "the collector thread did not step";

    run_at_exit_list();  // the first lock registered the stop
    EXPECT_EQ(thread_count(), before);
}

TEST(ScriptLock, StoppingWhileTheGameThreadHoldsTheLockReleasesItFirst) {
    int before = thread_count();
    lock_lua();
    stop_lua_gc_thread();  // would never return if the collector waited on the lock
    EXPECT_EQ(thread_count(), before);
    lock_lua();  // free again, and no thread is started anew
    EXPECT_EQ(thread_count(), before);
    unlock_lua();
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
