#pragma once
// Runs the Python tools of tools/ on files a test writes: the game-code generator
// (tools/generate_game_code.py) on tables, or any other tool on its cases.
#include <filesystem>
#include <string>
#include <vector>

struct GeneratorRun {
    int status;          // the tool's exit status: 0 when it succeeded
    std::string output;  // what it printed, standard output and error together
};

// Runs tools/<tool> once per case, all in one Python process (starting one costs more than a
// small run): each case in its folder, which keeps the case's log (so no two cases share one).
struct ToolCase {
    std::filesystem::path folder;
    std::vector<std::string> arguments;
};
std::vector<GeneratorRun> run_tool_cases(const std::string& tool, const std::vector<ToolCase>& cases);

// generate_game_code.py <target> --data <data> --out <out>, with the log kept in out's parent.
GeneratorRun run_game_code_generator(const std::string& target, const std::filesystem::path& data,
                                     const std::filesystem::path& out);

// The same for several sets of tables, in one process; each case needs an out folder with a parent
// of its own.
struct GeneratorCase {
    std::filesystem::path data, out;
};
std::vector<GeneratorRun> run_game_code_generator(const std::string& target, const std::vector<GeneratorCase>& cases);
