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

// GoogleTest prints a failure's reason to standard output, which a capture would swallow: while
// one lasts, the reasons of failing checks are written to the console's standard output as well.
// The tests' main installs it before the tests run.
void show_failures_during_captures();

// Turns the program log on for a scope.
struct LogEnabledScope {
    LogEnabledScope();
    ~LogEnabledScope();
};
