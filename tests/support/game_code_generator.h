#pragma once
// Runs the game-code generator (tools/generate_game_code.py) on tables a test writes.
#include <filesystem>
#include <string>
#include <vector>

struct GeneratorRun {
    int status;          // the generator's exit status: 0 when it succeeded
    std::string output;  // what it printed, standard output and error together
};

// generate_game_code.py <target> --data <data> --out <out>, with the log kept in out's parent.
GeneratorRun run_game_code_generator(const std::string& target, const std::filesystem::path& data,
                                     const std::filesystem::path& out);

// The same for several sets of tables, all in one Python process (starting one costs more than
// a small run); each case needs an out folder with a parent of its own.
struct GeneratorCase {
    std::filesystem::path data, out;
};
std::vector<GeneratorRun> run_game_code_generator(const std::string& target, const std::vector<GeneratorCase>& cases);
