// The frame generator on the real tables prints its totals; a table whose count no longer agrees
// with its rows stops the build with the file and line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_code_generator.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

fs::path source_root() {
    // QUILLOW_TEST_SOURCE names the tests folder, and the relative "tests" is used when it is
    // unset. The root is that folder's parent, so src/game resolves beside it.
    const char* tests = std::getenv("QUILLOW_TEST_SOURCE");
    return fs::path(tests ? tests : "tests") / "..";
}

std::string read(const fs::path& path) {
    // Reads the whole file. A file that cannot be opened reads as an empty string.
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FrameGenerator : public ::testing::Test {
protected:
    // Every test gets its own temporary folder, and dir is its path.
    TempFolder folder;
    fs::path dir = folder.path();

    // A copy of the real tables under root/game; the generator writes into root/out.
    static GeneratorCase copy_tables(const fs::path& root) {
        // Copies the data folders of the constants, objects and frame areas recursively into
        // root/game/<area>/data. The returned case points the generator at the frame tables and at
        // root/out for its output.
        for (const char* area : {"constants", "objects", "frame"}) {
            fs::create_directories(root / "game" / area / "data");
            fs::copy(source_root() / "src/game" / area / "data", root / "game" / area / "data",
                     fs::copy_options::recursive);
        }
        return {root / "game/frame/data", root / "out"};
    }
    // Replaces only the first occurrence of from, in place. If the text is absent, the ASSERT
    // fails the test and returns before anything is written.
    static void replace(const GeneratorCase& tables, const char* file, const std::string& from, const std::string& to) {
        fs::path path = tables.data / file;
        std::string text = read(path);
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The temporary stream truncates the file and writes the edited text back.
        std::ofstream(path) << text;
    }
};

TEST_F(FrameGenerator, PrintsTheFrameTotals) {
    GeneratorCase tables = copy_tables(dir);
    GeneratorRun r = run_game_code_generator("frame", tables.data, tables.out);
    ASSERT_EQ(r.status, 0) << r.output;
    // Only the prefix and the last count are matched, so the number of events between them can
    // change without failing this test.
    EXPECT_NE(r.output.find("frame: instances 127, qualifiers 16, loops 196, functions 207, events "), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find(", placeholders 0\n"), std::string::npos) << r.output;
}

// Each case edits one file so that a count no longer agrees with its rows, or a row is unreadable.
// The run must exit nonzero and print the message, which usually names the file and line.
TEST_F(FrameGenerator, RefusesCountsThatDisagreeWithTheRows) {
    const struct {
        const char* file;
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"qualifiers.txt", "qualifier_14 5:", "qualifier_14 6:", "qualifiers.txt:21: qualifier_14 has 5 lists"},
        {"setup.txt", "2 Logging_new -468 16\n", "", "setup.txt:9: 126 instances of 91 types"},
        {"loops.txt", "count 196", "count 195", "loops.txt:8: 196 loops, the file states 195"},
        {"functions.txt", "MF_specialcreate = MF_create\n", "", "functions.txt:5: 206 functions with 202 bodies"},
        {"events.txt", "section hoisted count 2", "section hoisted count 3", "section tick hoisted 0: 2 calls, the header states 3"},
        {"update_order.txt", "store: Steamworks\n", "", "lists neither walked nor listed as never"},
        {"qualifiers.txt", "Title_pressanykey\n", "Title_pressanykey, Nobody\n", "qualifiers.txt:"},
        {"draw_order.txt", "count 425", "count 424", "draw_order.txt:17: 425 rows, the file states 424"},
        {"draw_order.txt", "flag16 set", "flag16 on", "cannot read the test 'flag16 on'"},
        {"events.txt", "event petal_stack_ring_0 built", "event petal_stack_ring_0 placeholder",
         "petal_stack_ring_0 has a draw-order row, so its event row is built"},
    };
    std::vector<GeneratorCase> runs;
    for (const auto& c : cases) {
        // Each case gets its own numbered copy of the tables, so no edit reaches another run.
        runs.push_back(copy_tables(dir / std::to_string(runs.size())));
        replace(runs.back(), c.file, c.from, c.to);
    }
    // All runs go to the generator in one call. The results are read in the same order as runs, so
    // result i belongs to case i.
    std::vector<GeneratorRun> results = run_game_code_generator("frame", runs);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].message);
        EXPECT_NE(results[i].status, 0);
        EXPECT_NE(results[i].output.find(cases[i].message), std::string::npos) << results[i].output;
    }
}

}  // namespace
