/*
 * Runs the Python tools in one process for a batch of cases. run_tool_cases writes a tab-separated
 * list (folder, log path, arguments) beside the first case's folder, then runs
 * tests/support/tool_cases.py through the shell with the tool's path and that list. Afterwards it
 * reads each case's exit status from "<log>.status" and its output from the log.
 * run_game_code_generator turns data/out pairs into such cases.
 */
#include "support/game_code_generator.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

std::vector<GeneratorRun> run_tool_cases(const std::string& tool, const std::vector<ToolCase>& cases) {
    // The tests folder comes from this environment variable, else "tests" under the working
    // directory; tools are looked up in its sibling "../tools".
    const char* source = std::getenv("QUILLOW_TEST_SOURCE");
    const fs::path tests = fs::absolute(source ? source : "tests");
    // cases must not be empty, since front() picks the folder for the list.
    const fs::path list = fs::absolute(cases.front().folder) / "tool-cases.txt";
    auto log = [](const ToolCase& c) { return (fs::absolute(c.folder) / "tool.log").string(); };
    {
        std::ofstream lines(list);
        for (const ToolCase& c : cases) {
            // One line per case, fields split by tabs, so no argument may hold a tab or a newline.
            lines << fs::absolute(c.folder).string() << '\t' << log(c);
            for (const std::string& argument : c.arguments) lines << '\t' << argument;
            lines << '\n';
        }
    }
    // Every path is wrapped in single quotes for the shell.
    const std::string command = "python3 '" + (tests / "support/tool_cases.py").string() + "' '" +
                                (tests / ".." / "tools" / tool).string() + "' '" + list.string() + "'";
    const int driver = std::system(command.c_str());
    std::vector<GeneratorRun> runs;
    for (const ToolCase& c : cases) {
        const std::string status = read_file_text(log(c) + ".status");
        // A case the driver never reached (it failed to start) counts as failed, with its reason.
        runs.push_back({status == "<missing>" ? (driver ? driver : -1) : std::atoi(status.c_str()),
                        status == "<missing>" ? "tool_cases.py ended with " + std::to_string(driver)
                                              : read_file_text(log(c))});
    }
    return runs;
}

GeneratorRun run_game_code_generator(const std::string& target, const fs::path& data, const fs::path& out) {
    return run_game_code_generator(target, {{data, out}}).front();
}

std::vector<GeneratorRun> run_game_code_generator(const std::string& target, const std::vector<GeneratorCase>& cases) {
    std::vector<ToolCase> runs;
    for (const GeneratorCase& c : cases)
        runs.push_back({c.out.parent_path(), {target, "--data", fs::absolute(c.data).string(), "--out",
                                              fs::absolute(c.out).string()}});
    return run_tool_cases("generate_game_code.py", runs);
}
