// The constants generator refuses tables that disagree with their stated counts or with each
// other, so a mistyped or missing literal stops the build instead of shifting a count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_code_generator.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

struct Tables {
    std::string pool1 = "count 2\n[a]\n\"x\"\n\"./Data\\\"\n";
    std::string pool2 = "count 2\n[a]\n\"y\"\n[b]\n\"y\"\n\"Y\"\n";
    std::string pool3 = "count 1\n[a]\n\"version: \"\n";
    std::string names = "count 2\n2 \"Tile Map\"\n3 \"path\"\n";
};

// Writes the tables into dir/data; the generator writes into dir/out.
GeneratorCase write(const Tables& t, const fs::path& dir) {
    // Each ofstream is a temporary that is flushed and closed at the end of its statement, so
    // every file is complete before the generator reads it.
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/pool1.txt") << t.pool1;
    std::ofstream(dir / "data/pool2.txt") << t.pool2;
    std::ofstream(dir / "data/pool3.txt") << t.pool3;
    std::ofstream(dir / "data/object_names.txt") << t.names;
    // Only writes the files; the caller decides whether to run them singly or in a batch.
    return {dir / "data", dir / "out"};
}

GeneratorRun generate(const Tables& t, const fs::path& dir) {
    GeneratorCase c = write(t, dir);
    return run_game_code_generator("constants", c.data, c.out);
}

// dir is declared after folder, so it is initialised from a folder that already exists.
class Generator : public ::testing::Test {
protected:
    TempFolder folder;
    fs::path dir = folder.path();
};

TEST_F(Generator, PrintsItsTotalsForConsistentTables) {
    GeneratorRun run = generate(Tables{}, dir);
    ASSERT_EQ(run.status, 0) << run.output;
    // The totals line counts distinct literals per file, so pool2 reports 2, not 3.
    EXPECT_NE(run.output.find("pool1 2, pool2 2, pool3 1, object_names 2"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(dir / "out/game/constants/string_constants.h"));
}

// Each case spoils one table of the consistent set. For example, "./Data_BS" in pool3 names the
// same identifier as pool1's ./Data\, and "Tile_Map" gives the same class as "Tile Map".
TEST_F(Generator, RefusesInconsistentTables) {
    const struct {
        const char* what;
        void (*spoil)(Tables&);
        const char* message;
    } cases[] = {
        {"a literal missing", [](Tables& t) { t.pool3 = "count 2\n[a]\n\"version: \"\n"; }, "1 distinct literals, the file states 2"},
        {"a literal in two files", [](Tables& t) { t.pool3 = "count 1\n[a]\n\"x\"\n"; }, "stands in pool files 1 and 3"},
        {"two literals, one identifier", [](Tables& t) { t.pool3 = "count 1\n[a]\n\"./Data_BS\"\n"; }, "both name str_DOT_SLASH_Data_BS"},
        {"a gap in the type ids", [](Tables& t) { t.names = "count 2\n2 \"Tile Map\"\n4 \"path\"\n"; }, "type id 4 out of order"},
        {"names equal but for case", [](Tables& t) { t.names = "count 2\n2 \"Path\"\n3 \"path\"\n"; }, "differ only by case"},
        {"two names, one class", [](Tables& t) { t.names = "count 2\n2 \"Tile Map\"\n3 \"Tile_Map\"\n"; }, "give one class Tile_Map"},
        {"a literal outside Windows-1252", [](Tables& t) { t.pool3 = "count 1\n[a]\n\"\xE2\x82\xAC\xE2\x98\x83\"\n"; }, "not Windows-1252 text"},
    };
    std::vector<GeneratorCase> runs;
    for (const auto& c : cases) {
        Tables t;
        c.spoil(t);
        // runs.size() before the push numbers the subfolders 0 to 6, one per case, so no run sees
        // another's tables.
        runs.push_back(write(t, dir / std::to_string(runs.size())));
    }
    // All cases go to the generator in one call; results come back in the order of runs, which is
    // the order of cases.
    std::vector<GeneratorRun> results = run_game_code_generator("constants", runs);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NE(results[i].status, 0);
        EXPECT_NE(results[i].output.find(cases[i].message), std::string::npos) << results[i].output;
    }
}

}  // namespace
