// The capture of standard output that the log tests use must not swallow a failing check's
// reason: this program runs one of its own tests, which fails inside a capture, as a child.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/stdout_capture.h"

TEST(StdoutCaptureFailures, AFailingCheckInsideACaptureShowsItsReasonOnTheConsole) {
    if (std::getenv("QUILLOW_FAILING_CHILD")) {
        StdoutCapture capture;
        ADD_FAILURE() << "the reason of the child's failure";
        return;
    }
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    // The child runs alone, whatever shard this process is.
    const std::string command = "env -u GTEST_TOTAL_SHARDS -u GTEST_SHARD_INDEX QUILLOW_FAILING_CHILD=1 '" + self +
                                "' --gtest_filter=StdoutCaptureFailures.* 2>&1";
    std::FILE* child = ::popen(command.c_str(), "r");
    ASSERT_NE(child, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;) output.append(buffer, n);
    const int status = ::pclose(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << "\n" << output;
    EXPECT_THAT(output, testing::HasSubstr("stdout_capture_test.cpp:16: Failure\n"
                                           "Failed\n"
                                           "the reason of the child's failure\n"));
}
