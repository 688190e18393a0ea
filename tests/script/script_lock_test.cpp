#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "script/lua_host.h"
#include "platform/at_exit.h"
#include "script/script_lock.h"
#include "support/wait_until.h"

namespace {

int thread_count() {
    int n = 0;
    for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator("/proc/self/task")) ++n;
    return n;
}

int memory_kb() { return lua_gc(script_state, LUA_GCCOUNT, 0); }

// The collector thread starts once in a process and never again once stopped: these tests run
// in a fresh process each (the program run anew for that test alone), whatever else ran before.
void in_fresh_process(std::string (*check)()) {
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const std::string problems = check();
            std::fputs(problems.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

std::string problem(bool fine, const std::string& what) { return fine ? "" : what + "\n"; }

TEST(ScriptLock, TheCollectorStartsWithTheFirstLockStepsAndStopsAtExit) {
    in_fresh_process([] {
        std::string problems;
        int before = thread_count();
        lock_lua();
        problems += problem(thread_count() == before + 1, "the first lock started no collector thread");
        // Garbage made while the automatic collector is stopped.
        problems += problem(luaL_dostring(script_state, "for i = 1, 20000 do local t = {i, tostring(i)} end") == LUA_OK,
                            "the script failed");
        int garbage_kb = memory_kb();
        unlock_lua();

        lock_lua();  // a second lock starts no second thread
        problems += problem(thread_count() == before + 1, "a second lock started a second thread");
        unlock_lua();

        problems += problem(wait_until([&] {
                                lock_lua();
                                const int now_kb = memory_kb();
                                unlock_lua();
                                return now_kb < garbage_kb / 2;
                            }),
                            "the collector thread did not step");

        run_at_exit_list();  // the first lock registered the stop
        problems += problem(thread_count() == before, "the collector thread is still there after the exit list");
        return problems;
    });
}

TEST(ScriptLock, StoppingWhileTheGameThreadHoldsTheLockReleasesItFirst) {
    in_fresh_process([] {
        std::string problems;
        int before = thread_count();
        lock_lua();
        stop_lua_gc_thread();  // would never return if the collector waited on the lock
        problems += problem(thread_count() == before, "a collector thread is left");
        lock_lua();  // free again, and no thread is started anew
        problems += problem(thread_count() == before, "the lock started a thread after the stop");
        unlock_lua();
        return problems;
    });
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
