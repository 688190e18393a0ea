/*
 * Checks that taking the script lock twice, unreleased, ends the program.
 */
#include <gtest/gtest.h>

#include "script/script_lock.h"

namespace {

TEST(ScriptLockDeathTest, TakingTheLockTwiceEndsTheProgram) {
    EXPECT_DEATH(
        {
            lock_lua();
            lock_lua();
        },
        "");
}

}  // namespace
