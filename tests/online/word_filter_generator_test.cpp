// The generator of the word filter's matcher refuses a list that disagrees with its stated
// count or holds an entry the matcher could not use, so a mistyped line stops the build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/game_code_generator.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* good_list = "# test list\ncount 3\n\"b[a4]d\"\n\"cat\"\n\"s[o0]me word\"\n";

// Writes the list into the folder's data/; the generator writes into its out/.
GeneratorCase write(const std::string& list, const fs::path& dir) {
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data/filtered_words.txt") << list;
    return {dir / "data", dir / "out"};
}

GeneratorRun generate(const std::string& list, const TempFolder& folder) {
    GeneratorCase c = write(list, folder.path());
    return run_game_code_generator("word_filter", c.data, c.out);
}

TEST(WordFilterGenerator, PrintsItsTotalsForAConsistentList) {
    TempFolder folder;
    GeneratorRun run = generate(good_list, folder);
    ASSERT_EQ(run.status, 0) << run.output;
    // The start, b, ba (b4 too), c, ca, the end of bad and cat (one state), and the nine of
    // "some word" (s0me too).
    EXPECT_NE(run.output.find("word_filter: entries 3, states 15"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::exists(fs::path(folder.path()) / "out/online/filtered_word_matcher.cpp"));
}

TEST(WordFilterGenerator, RefusesListsTheMatcherCannotUse) {
    TempFolder folder;
    const struct {
        const char* what;
        const char* list;
        const char* message;
    } cases[] = {
        {"an entry missing", "count 4\n\"bad\"\n\"cat\"\n\"dog\"\n", "3 entries, the file states 4"},
        {"no count", "\"bad\"\n", "no count line"},
        {"too short", "count 1\n\"[ab]c\"\n", "2 positions, an entry has 3 to 23"},
        {"too long", "count 1\n\"abcdefghijklmnopqrstuvwx\"\n", "24 positions"},
        {"an open bracket", "count 1\n\"ba[d\"\n", "'[' without ']'"},
        {"an empty bracket", "count 1\n\"ba[]d\"\n", "empty '[]'"},
        {"upper case", "count 1\n\"Bad\"\n", "lower case"},
        {"a sign masked before matching", "count 1\n\"b@d\"\n", "'@' is not allowed"},
        {"the same texts twice", "count 2\n\"b[a4]d\"\n\"b[4a]d\"\n", "same texts as the entry on line 2"},
        {"text outside the quotes", "count 1\nbad\n", "expected a quoted literal"},
    };
    std::vector<GeneratorCase> runs;
    for (const auto& c : cases) runs.push_back(write(c.list, fs::path(folder.path()) / std::to_string(runs.size())));
    std::vector<GeneratorRun> results = run_game_code_generator("word_filter", runs);
    for (size_t i = 0; i < results.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_NE(results[i].status, 0);
        EXPECT_NE(results[i].output.find(cases[i].message), std::string::npos) << results[i].output;
    }
}

}  // namespace
