#pragma once
// Runs the game-code generator (tools/generate_game_code.py) on tables a test writes.
#include <filesystem>
#include <string>

struct GeneratorRun {
    int status;          // the shell's status: 0 when the generator succeeded
    std::string output;  // what it printed, standard output and error together
};

// generate_game_code.py <target> --data <data> --out <out>, with the log kept in out's parent.
GeneratorRun run_game_code_generator(const std::string& target, const std::filesystem::path& data,
                                     const std::filesystem::path& out);
