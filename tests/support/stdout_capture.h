#pragma once
// Sends standard output (file descriptor 1, where the program log writes) to a temporary
// file for the capture's lifetime. For the log, call log_flush before reading.
#include <cstdio>
#include <string>

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture&) = delete;
    StdoutCapture& operator=(const StdoutCapture&) = delete;

    // Everything written to standard output since the capture began.
    std::string text() const;

private:
    std::FILE* file_;
    int saved_stdout_;
};

// Turns the program log on for a scope.
struct LogEnabledScope {
    LogEnabledScope();
    ~LogEnabledScope();
};
