#pragma once
// The program itself, run as a child process in a game folder: until it has entered its frame and
// run for a while, then asked to close (as closing the window does); or until it ends by itself.
#include <string>
#include <utility>
#include <vector>

struct ProgramRun {
    bool exited = false;  // it ended by itself after the close request
    int status = -1;      // its exit status when it did
    std::string log;      // what it wrote to standard output and standard error
};

// Runs the program in `folder` with the program log on, headless drivers, HOME and XDG_DATA_HOME
// in `data_home`, and the extra environment given; asks it to close once its output holds
// `close_after`.
ProgramRun run_program_until_closed(const std::string& program, const std::string& folder,
                                    const std::string& data_home,
                                    const std::vector<std::pair<std::string, std::string>>& environment = {},
                                    const std::string& close_after = "Frame set\n");

// Runs a program (one that ends by itself) the same way and waits for its end; after
// `limit_seconds` it is killed, and the run reads as not exited.
ProgramRun run_program_to_end(const std::string& program, const std::string& folder, const std::string& data_home,
                              int limit_seconds);
