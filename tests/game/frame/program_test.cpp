// The program in an empty folder: it enters the frame "Everything", runs it until it is asked to
// close, runs the end of the game and leaves with status 0.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"

namespace {

TEST(Program, RunsEverythingInAnEmptyFolderUntilClosed) {
    TempFolder dir;
    std::string log_path = dir.path() + "/log.txt";
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(90);
        int out = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        setenv("BRINDLE_SHOW_DEBUGGER", "1", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("HOME", dir.path().c_str(), 1);
        setenv("XDG_DATA_HOME", (dir.path() + "/data").c_str(), 1);
        execl(QUILLOW_PROGRAM, QUILLOW_PROGRAM, nullptr);
        _exit(91);
    }
    // Let it enter the frame and run ticks, even on a busy machine, then close it.
    std::string log;
    for (int i = 0; i < 300 && log.find("Frame set\n") == std::string::npos; ++i) {
        usleep(100 * 1000);
        log = read_file_text(log_path);
    }
    usleep(500 * 1000);
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    log = read_file_text(log_path);
    ASSERT_TRUE(WIFEXITED(status)) << log;
    EXPECT_EQ(WEXITSTATUS(status), 0) << log;
    EXPECT_NE(log.find("Setting frame: 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Frame set\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SDL quit called\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Setting frame: 0", log.find("Frame set")), std::string::npos) << "entered once";
}

}  // namespace
