#include "support/game_code_generator.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

GeneratorRun run_game_code_generator(const std::string& target, const fs::path& data, const fs::path& out) {
    return run_game_code_generator(target, {{data, out}}).front();
}

std::vector<GeneratorRun> run_game_code_generator(const std::string& target, const std::vector<GeneratorCase>& cases) {
    const char* source = std::getenv("QUILLOW_TEST_SOURCE");
    const fs::path tests = source ? source : "tests";
    const fs::path list = cases.front().out.parent_path() / "generator-cases.txt";
    auto log = [](const GeneratorCase& c) { return (c.out.parent_path() / "generator.log").string(); };
    {
        std::ofstream lines(list);
        for (const GeneratorCase& c : cases)
            lines << target << '\t' << c.data.string() << '\t' << c.out.string() << '\t' << log(c) << '\n';
    }
    const std::string command = "python3 '" + (tests / "support/generator_cases.py").string() + "' '" +
                                (tests / ".." / "tools" / "generate_game_code.py").string() + "' '" +
                                list.string() + "'";
    const int driver = std::system(command.c_str());
    std::vector<GeneratorRun> runs;
    for (const GeneratorCase& c : cases) {
        const std::string status = read_file_text(log(c) + ".status");
        // A case the driver never reached (it failed to start) counts as failed, with its reason.
        runs.push_back({status == "<missing>" ? (driver ? driver : -1) : std::atoi(status.c_str()),
                        status == "<missing>" ? "generator_cases.py ended with " + std::to_string(driver)
                                              : read_file_text(log(c))});
    }
    return runs;
}
