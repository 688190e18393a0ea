#include "support/program_run.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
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
    int status = 0;
    bool ended = false;
    wait_until([&] {
        ended = waitpid(child, &status, WNOHANG) == child;
        return ended || read_file_text(output_path(folder)).find(close_after) != std::string::npos;
    });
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
