// The program in an empty folder: it enters the frame "Everything", runs it until it is asked to
// close, runs the end of the game and leaves with status 0.
#include <gtest/gtest.h>

#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

TEST(Program, RunsEverythingInAnEmptyFolderUntilClosed) {
    TempFolder dir;
    ProgramRun run = run_program_until_closed(QUILLOW_PROGRAM, dir.path(), dir.path() + "/data");
    const std::string& log = run.log;
    ASSERT_TRUE(run.exited) << log;
    EXPECT_EQ(run.status, 0) << log;
    EXPECT_NE(log.find("Setting frame: 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Frame set\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SDL quit called\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Setting frame: 0", log.find("Frame set")), std::string::npos) << "entered once";
}

}  // namespace
