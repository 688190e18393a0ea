/*
 * Tests the program log. Typed print calls append text to a pending line. Text up to a newline is
 * written to standard output without waiting for a flush. log_flush returns only once the queued
 * text is written. While logging is off, nothing is printed and no thread is started. Output is
 * checked by capturing standard output; the death tests run in separate processes.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <map>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/log.h"
#include "support/stdout_capture.h"
#include "support/wait_until.h"

namespace {

// Each entry under /proc/self/task is one thread of this process, so a change in the count shows a
// started thread.
size_t thread_count() {
    return size_t(std::distance(std::filesystem::directory_iterator("/proc/self/task"),
                                std::filesystem::directory_iterator()));
}

// Logging is on only around print. The flush makes every completed line reach the capture before
// its text is read.
std::string logged(void (*print)()) {
    StdoutCapture capture;
    LogEnabledScope on;
    print();
    log_flush();
    return capture.text();
}

}  // namespace

TEST(LogDeathTest, OffPrintsNothingAndStartsNoThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where no print has run yet
    // std::_Exit skips exit handlers, so the exit code alone carries the result.
    EXPECT_EXIT(
        {
            StdoutCapture capture;
            size_t before = thread_count();
            log_line("Frame set");
            log_cstr(0, "Set window\n");
            log_flush();
            bool quiet = capture.text().empty() && thread_count() == before;
            std::_Exit(quiet ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

// std::exit runs exit handlers, and the test expects a line completed before it to still be
// written. standard error is duplicated onto standard output because the death test matches only
// standard error.
TEST(LogDeathTest, LinesCompletedBeforeExitAreWritten) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the death test sees standard error
            log_enabled = true;
            log_line("Setting frame: ", 0);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "Setting frame: 0\n");
}

TEST(Log, EachPrintAppendsItsValueToTheLine) {
    struct Case { void (*print)(); const char* expected; };
    // int32_t(0xFFFFFFFFu) prints as -1. The int64 minimum prints in full, with no overflow in its
    // sign.
    const Case cases[] = {
        {[] { log_cstr(0, "Frame set"); log_char(0, '\n'); }, "Frame set\n"},
        {[] { log_uint(0, 4294967295u); log_char(0, ' '); log_int(0, int32_t(0xFFFFFFFFu)); log_char(0, '\n'); },
         "4294967295 -1\n"},
        {[] { log_long(0, -5); log_int64(0, std::numeric_limits<int64_t>::min()); log_char(0, '\n'); },
         "-5-9223372036854775808\n"},
        {[] { log_ushort(0, 65535); log_bool(0, true); log_bool(0, false); log_char(0, '\n'); }, "65535truefalse\n"},
        {[] { log_double(0, 0.1); log_char(0, ' '); log_double(0, -INFINITY); log_char(0, '\n'); }, "0.1 -inf\n"},
        {[] { log_string(0, RuntimeString("Loading ")); log_line("x.png"); }, "Loading x.png\n"},
        // Text after a line's break travels with it; a line without a break waits.
        {[] { log_cstr(0, "a\nb"); }, "a\nb"},
        {[] { log_cstr(0, "unfinished"); }, ""},
        {[] { log_cstr(0, " now\n"); }, "unfinished now\n"},
    };
    // The cases run in order and share the pending line: "unfinished" is held back (empty capture)
    // until the next case finishes it as "unfinished now\n".
    for (const Case& c : cases) EXPECT_EQ(logged(c.print), c.expected);
}

TEST(Log, ACompletedLineIsWrittenWithoutAFlush) {
    StdoutCapture capture;
    LogEnabledScope on;
    log_line("Set window");
    // The writer works on its own thread, so the test polls instead of flushing.
    wait_until([&] { return !capture.text().empty(); });
    EXPECT_EQ(capture.text(), "Set window\n");
}

TEST(Log, LinesOfTwoThreadsStayWhole) {
    constexpr int lines = 2000;
    StdoutCapture capture;
    {
        LogEnabledScope on;
        // Each line is built from five pieces. A line mixing both threads, or any line lost or out
        // of order, breaks the per-thread numbering checked below.
        auto print = [](char name) {
            for (int i = 0; i < lines; ++i) {
                log_cstr(0, "thread ");
                log_char(0, name);
                log_cstr(0, " line ");
                log_int(0, i);
                log_char(0, '\n');
            }
        };
        std::thread a(print, 'A'), b(print, 'B');
        a.join();
        b.join();
        log_flush();
    }
    std::istringstream out(capture.text());
    std::map<char, int> next{{'A', 0}, {'B', 0}};
    std::string line;
    while (std::getline(out, line)) {
        ASSERT_EQ(line.rfind("thread ", 0), 0u) << line;
        // Index 7 is the character just after "thread ".
        char name = line[7];
        ASSERT_EQ(line, std::string("thread ") + name + " line " + std::to_string(next[name])) << line;
        ++next[name];
    }
    EXPECT_EQ(next['A'], lines);
    EXPECT_EQ(next['B'], lines);
}

// Standard output is a pipe far smaller than the line, so the writer can finish only as the
// pipe is read: when a flush returns, no more than a pipeful may be left to read.
TEST(Log, AFlushReturnsOnlyOnceTheLineIsWritten) {
    int pipe_ends[2];
    ASSERT_EQ(::pipe(pipe_ends), 0);
    // The line is 64 times the pipe's buffer, so the writer must block until the pipe is read.
    const size_t capacity = size_t(::fcntl(pipe_ends[0], F_GETPIPE_SZ));
    std::string line(64 * capacity, 'x');
    line.back() = '\n';
    // Output already buffered is flushed first so it does not land in the pipe.
    std::fflush(stdout);
    const int saved_stdout = ::dup(STDOUT_FILENO);
    ::dup2(pipe_ends[1], STDOUT_FILENO);
    std::atomic<bool> flushed{false};
    bool flush_seen = false;
    size_t read_total = 0, unread_when_flushed = 0;
    {
        LogEnabledScope on;
        log_write(line);
        // The flush runs on another thread because this thread must keep reading the pipe, or the
        // writer would block forever.
        std::thread flusher([&] {
            log_flush();
            flushed = true;
        });
        std::vector<char> chunk(4096);
        while (read_total < line.size()) {
            // The unread amount is recorded at the first read after the flush returns. Only a
            // pipeful can still sit in the pipe at that point.
            if (!flush_seen && flushed) {
                flush_seen = true;
                unread_when_flushed = line.size() - read_total;
            }
            ssize_t n = ::read(pipe_ends[0], chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR) continue;
            // Stops on an error, or on zero bytes from the read, instead of looping.
            if (n <= 0) break;
            read_total += size_t(n);
        }
        flusher.join();
    }
    ::dup2(saved_stdout, STDOUT_FILENO);
    ::close(saved_stdout);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    EXPECT_EQ(read_total, line.size());
    EXPECT_LE(unread_when_flushed, capacity);
}
