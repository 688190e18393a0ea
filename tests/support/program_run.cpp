#include "support/program_run.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_folder.h"
#include "support/wait_until.h"

namespace {

// The program's output goes to a file of the folder, emptied first: the output of an earlier run
// in the folder must not count as this one's.
std::string output_path(const std::string& folder) { return folder + "/program-output.txt"; }

pid_t start_program(const std::string& program, const std::string& folder, const std::string& data_home,
                    const std::vector<std::pair<std::string, std::string>>& environment) {
    const std::string log_path = output_path(folder);
    close(open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    pid_t child = fork();
    if (child != 0) return child;
    if (chdir(folder.c_str()) != 0) _exit(90);
    int out = open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(out, 2);
    setenv("BRINDLE_SHOW_DEBUGGER", "1", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("HOME", data_home.c_str(), 1);
    setenv("XDG_DATA_HOME", data_home.c_str(), 1);
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(program.c_str(), program.c_str(), nullptr);
    _exit(91);
}

ProgramRun finish(int status, const std::string& folder) {
    ProgramRun run;
    if (WIFEXITED(status)) {
        run.exited = true;
        run.status = WEXITSTATUS(status);
    }
    run.log = read_file_text(output_path(folder));
    return run;
}

}  // namespace

ProgramRun run_program_until_closed(const std::string& program, const std::string& folder,
                                    const std::string& data_home,
                                    const std::vector<std::pair<std::string, std::string>>& environment,
                                    const std::string& close_after) {
    pid_t child = start_program(program, folder, data_home, environment);
    if (child < 0) return {};
    // The main loop looks at the close request only after the tick's update, so the update that
    // follows (for "Frame set", the start of the frame) runs in full. A program that ends first
    // (a crash, say) is not waited for.
    // A loaded machine can make a long run much longer, so the wait gives up only when the
    // program has written nothing for a minute, or after four minutes in all. The output is read
    // as it grows, not again from its start at every look.
    int status = 0;
    bool ended = false;
    std::ifstream output(output_path(folder), std::ios::binary);
    std::string seen;  // the end of the output read so far, as long as close_after less one
    auto wrote_last = std::chrono::steady_clock::now();
    wait_until(
        [&] {
            ended = waitpid(child, &status, WNOHANG) == child;
            if (ended) return true;
            char piece[65536];
            output.clear();
            output.read(piece, sizeof piece);
            if (output.gcount() == 0) return std::chrono::steady_clock::now() - wrote_last > std::chrono::minutes(1);
            wrote_last = std::chrono::steady_clock::now();
            seen.append(piece, size_t(output.gcount()));
            if (seen.find(close_after) != std::string::npos) return true;
            seen.erase(0, seen.size() - std::min(seen.size(), close_after.size() - 1));
            return false;
        },
        std::chrono::minutes(4));
    if (!ended) {
        kill(child, SIGTERM);
        if (waitpid(child, &status, 0) != child) return {};
    }
    return finish(status, folder);
}

ProgramRun run_program_to_end(const std::string& program, const std::string& folder, const std::string& data_home,
                              int limit_seconds) {
    pid_t child = start_program(program, folder, data_home, {});
    if (child < 0) return {};
    int status = 0;
    for (int i = 0; i < limit_seconds * 10; ++i) {
        if (waitpid(child, &status, WNOHANG) == child) return finish(status, folder);
        usleep(100 * 1000);
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    ProgramRun run = finish(status, folder);
    run.exited = false;
    return run;
}
