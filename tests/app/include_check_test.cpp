// The include check that CI runs over src/: a small tree of three areas in a temporary folder.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

struct CheckRun {
    int status;
    std::string output;
};

// Writes a tree whose areas are, lowest first, base, middle and top/part, plus the given files,
// and runs the check over it.
CheckRun check_tree(const std::vector<std::pair<std::string, std::string>>& files) {
    TempFolder root;
    root.write("CMakeLists.txt", "set(QUILLOW_AREAS base middle  # comment\n    top/part)\n");
    root.write("src/base/base.h", "#pragma once\n#include <vector>\n");
    root.write("src/middle/middle.h", "#include \"base/base.h\"\n");
    root.write("src/top/part/part.cpp", "#include \"middle/middle.h\"\n#include \"part.h\"\n");
    root.write("src/top/part/part.h", "");
    root.write("src/main.cpp", "#include \"top/part/part.h\"\n");
    for (const auto& [path, text] : files) root.write(path, text);

    const char* source = std::getenv("QUILLOW_TEST_SOURCE");
    const fs::path tests = source ? source : "tests";
    const std::string log = root.path() + "/check.log";
    const std::string command = "python3 '" + (tests / ".." / "tools" / "check_includes.py").string() + "' --root '" +
                                root.path() + "' > '" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file_text(log)};
}

}  // namespace

TEST(IncludeCheck, PassesATreeThatIncludesOnlyDownward) {
    const CheckRun run = check_tree({});
    EXPECT_EQ(run.status, 0) << run.output;
}

TEST(IncludeCheck, NamesTheFileAndTheIncludeThatPointUp) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"src/base/up.cpp", "#include \"middle/middle.h\"\n",
         "src/base/up.cpp: includes \"middle/middle.h\": base may not include middle"},
        // The longest area folder counts: top/part lies above middle.
        {"src/middle/up.h", "  #  include \"top/part/part.h\"\n",
         "src/middle/up.h: includes \"top/part/part.h\": middle may not include top/part"},
        // A path beside the including file is read as the file it names.
        {"src/base/inner/up.cpp", "#include \"../../middle/middle.h\"\n",
         "src/base/inner/up.cpp: includes \"../../middle/middle.h\": base may not include middle"},
        {"src/stray/file.cpp", "", "src/stray/file.cpp: lies in no area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const CheckRun run = check_tree({{c.file, c.text}});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }
}
