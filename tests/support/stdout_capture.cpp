/*
 * Points file descriptor 1 at a temporary file while a StdoutCapture lives. While any capture is
 * open, GoogleTest failure reports are also written to a duplicate of the original console
 * descriptor. One mutex guards that descriptor and the open-capture count, which the capture
 * constructor, the capture destructor and the listener all touch. show_failures_during_captures
 * must run before any capture starts, because it duplicates whatever fd 1 is at that moment.
 */
#include "support/stdout_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <mutex>

#include "platform/log.h"

namespace {

// The console's standard output, as it was when the tests began, and how many captures are open.
std::mutex capture_mutex;
// Stays -1 until show_failures_during_captures duplicates the console, and the listener writes
// nothing while it is negative.
int console_fd = -1;
int open_captures = 0;

class FailuresPastCaptures final : public testing::EmptyTestEventListener {
    void OnTestPartResult(const testing::TestPartResult& result) override {
        if (!result.failed()) return;
        // GoogleTest's own form of the report, which ctest shows for a failing program.
        std::string report = std::string(result.file_name() ? result.file_name() : "unknown file") + ":" +
                             std::to_string(result.line_number()) + ": Failure\n" + result.message() + "\n";
        std::lock_guard lock(capture_mutex);
        if (open_captures == 0 || console_fd < 0) return;
        // write may send only part of the report, so the loop resumes after the bytes already sent
        // and stops on an error.
        for (size_t at = 0; at < report.size();) {
            ssize_t n = ::write(console_fd, report.data() + at, report.size() - at);
            if (n <= 0) break;
            at += size_t(n);
        }
    }
};

}  // namespace

void show_failures_during_captures() {
    std::lock_guard lock(capture_mutex);
    // After a successful call console_fd is set, and returning here keeps a second listener from
    // printing each failure twice.
    if (console_fd >= 0) return;
    console_fd = ::dup(STDOUT_FILENO);
    testing::UnitTest::GetInstance()->listeners().Append(new FailuresPastCaptures);
}

StdoutCapture::StdoutCapture() : file_(std::tmpfile()), saved_stdout_(-1) {
    if (!file_) {
        ADD_FAILURE() << "no temporary file for standard output";
        return;
    }
    std::lock_guard lock(capture_mutex);
    // Output buffered before the capture is flushed to the old destination so it does not land in
    // the file.
    std::fflush(stdout);
    saved_stdout_ = ::dup(STDOUT_FILENO);
    ::dup2(::fileno(file_), STDOUT_FILENO);
    ++open_captures;
}

StdoutCapture::~StdoutCapture() {
    if (!file_) return;
    std::lock_guard lock(capture_mutex);
    --open_captures;
    // Text still in stdio's buffer is flushed into the capture file before fd 1 is restored.
    std::fflush(stdout);
    ::dup2(saved_stdout_, STDOUT_FILENO);
    ::close(saved_stdout_);
    std::fclose(file_);
}

std::string StdoutCapture::text() const {
    std::string out;
    if (!file_) return out;
    std::fflush(stdout);
    char buffer[4096];
    off_t at = 0;
    // pread reads from offset 0 without moving the file offset that fd 1 shares, so later output
    // keeps appending after text() is called.
    for (ssize_t n; (n = ::pread(::fileno(file_), buffer, sizeof buffer, at)) > 0; at += n) out.append(buffer, size_t(n));
    return out;
}

LogEnabledScope::LogEnabledScope() { log_enabled = true; }
LogEnabledScope::~LogEnabledScope() { log_enabled = false; }
