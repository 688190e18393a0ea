#include "support/game_code_generator.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

GeneratorRun run_game_code_generator(const std::string& target, const fs::path& data, const fs::path& out) {
    const char* source = std::getenv("QUILLOW_TEST_SOURCE");
    fs::path tool = fs::path(source ? source : "tests") / ".." / "tools" / "generate_game_code.py";
    fs::path log = out.parent_path() / "generator.log";
    std::string command = "python3 '" + tool.string() + "' " + target + " --data '" + data.string() + "' --out '" +
                          out.string() + "' > '" + log.string() + "' 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(log);
    return {status, std::string(std::istreambuf_iterator<char>(in), {})};
}
