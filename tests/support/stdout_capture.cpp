#include "support/stdout_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "platform/log.h"

StdoutCapture::StdoutCapture() : file_(std::tmpfile()), saved_stdout_(-1) {
    if (!file_) {
        ADD_FAILURE() << "no temporary file for standard output";
        return;
    }
    std::fflush(stdout);
    saved_stdout_ = ::dup(STDOUT_FILENO);
    ::dup2(::fileno(file_), STDOUT_FILENO);
}

StdoutCapture::~StdoutCapture() {
    if (!file_) return;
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
    for (ssize_t n; (n = ::pread(::fileno(file_), buffer, sizeof buffer, at)) > 0; at += n) out.append(buffer, size_t(n));
    return out;
}

LogEnabledScope::LogEnabledScope() { log_enabled = true; }
LogEnabledScope::~LogEnabledScope() { log_enabled = false; }
