// The batching of the event bodies (tools/batch_sources.py), on small files in a temporary folder:
// two files may share a batch only when neither can see a name the other keeps to itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_code_generator.h"
#include "support/temp_folder.h"

namespace fs = std::filesystem;

// Each case gets a folder of its own and asks for one batch of at most two files, so the tool can
// succeed only by putting a.cpp and b.cpp together. The cases whose `together` is true show what
// must not count as a clash: a shared include or shared using-directive, a macro that is undefined
// again, names of the frame's own class, and a name that b uses only after `.`, `->` or `::`, in a
// comment or in a string.
TEST(BatchSources, FilesShareABatchOnlyWhenNeitherSeesTheOthersOwnNames) {
    // `what` labels failures, `a` and `b` are the two files' texts, and `together` says whether
    // they may share the batch.
    struct Case {
        const char* what;
        const char* a;
        const char* b;
        bool together;
    };
    const Case cases[] = {
        {"a helper in the unnamed namespace, called by the other", "namespace {\nint scale(int v) { return v; }\n}\n",
         "namespace {\ndouble scale(double v) { return v / 2; }\n}\nvoid Frames::f() { scale(2); }\n", false},
        {"a static helper", "static int scale(int v) { return v; }\n", "int Frames::g() { return scale(2); }\n",
         false},
        {"a file-scope constant", "constexpr int limit = 4;\n", "int Frames::g() { return limit; }\n", false},
        {"a type and an alias", "namespace {\nstruct Row { int n; };\nusing Rows = int;\n}\n",
         "void Frames::f() { Rows r = 0; }\n", false},
        {"a variable declared with its type", "namespace {\nstruct Wait { bool on; } waiting;\n}\n",
         "bool Frames::h() { return waiting.on; }\n", false},
        {"a name declared after a braced default argument",
         "namespace {\nint save(int n, Path p = {}) { return n; }\nint saves = 0;\n}\n",
         "int Frames::g() { return saves; }\n", false},
        {"an unscoped enum's values", "namespace {\nenum Side { left, right };\n}\n",
         "int Frames::g() { return right; }\n", false},
        {"the values of a scoped enum brought in", "namespace {\nenum class Mode : int { quiet, loud };\nusing enum Mode;\n}\n",
         "int Frames::g() { return loud; }\n", false},
        {"a macro", "#define LIMIT(x) \\\n    ((x) > 4)\n", "bool Frames::h() { return LIMIT(5); }\n", false},
        // In a batch, b's call would take the namespace's closer match.
        {"a namespace brought in", "#include \"tools.h\"\nusing namespace tools;\nint Frames::g() { return cell(1); }\n",
         "int cell(long n);\nint Frames::h() { return cell(2); }\n", false},
        {"a header of the sources", "#include \"tools.h\"\nint Frames::g() { return level(1); }\n",
         "int level(long n);\nint Frames::h() { return level(2); }\n", false},
        {"the same name from another header", "#include \"tools.h\"\nint Frames::g() { return level(1); }\n",
         "#include \"other.h\"\nint Frames::h() { return level(2); }\n", false},
        {"a header both include", "#include \"tools.h\"\nint Frames::g() { return level(1); }\n",
         "#include \"tools.h\"\nint Frames::h() { return level(2); }\n", true},
        {"a namespace both bring in", "#include \"tools.h\"\nusing namespace tools;\nint Frames::g() { return cell(1); }\n",
         "#include \"tools.h\"\nusing namespace tools;\nint Frames::h() { return cell(2); }\n", true},
        {"a macro undefined again", "#define LIMIT 4\nint Frames::g() { return LIMIT; }\n#undef LIMIT\n",
         "int Frames::h() { return LIMIT; }\n", true},
        {"the name only as a member, qualified or in text",
         "namespace {\nint scale(int v) { return v; }\n}\nint Frames::g() { return scale(1); }\n",
         "// scale\nint Frames::h() { return o.scale + p->scale + other::scale(\"scale\"); }\n", true},
        {"members of the frame's class", "void Frames::scale() {}\n", "void Frames::f() { scale(); }\n", true},
    };
    // Each case in a folder of its own, with two headers of the sources that a file may include.
    TempFolder root;
    // Every folder gets the same two headers. In tools.h, `cell` lies inside namespace tools and
    // `level` lies at file scope. other.h declares a second `level` that takes a long.
    std::vector<ToolCase> runs;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string folder = std::to_string(i) + "/";
        root.write(folder + "a.cpp", cases[i].a);
        root.write(folder + "b.cpp", cases[i].b);
        root.write(folder + "tools.h", "namespace tools {\ninline int cell(int n) { return n; }\n}\ninline int level(int n) { return n; }\n");
        root.write(folder + "other.h", "int level(long n);\n");
        // The headers are named on the command line with the sources, so the tool reads them as
        // headers of the sources.
        runs.push_back({root.path() + "/" + folder, {"--size", "2", "--batches", "1", "--out", "out", "--name", "t",
                                                     "a.cpp", "b.cpp", "tools.h", "other.h"}});
    }
    // All the cases go to the tool in one call; results[i] is read as the run of cases[i], so the
    // results must keep the order of `runs`.
    const std::vector<GeneratorRun> results = run_tool_cases("batch_sources.py", runs);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // 1: the two cannot go into the one batch.
        EXPECT_EQ(results[i].status, cases[i].together ? 0 : 1) << results[i].output;
    }
}

// In every folder, a.cpp and c.cpp define the same helper in an unnamed namespace, so they clash,
// while b.cpp and d.cpp clash with nothing.
TEST(BatchSources, KeepsTheOrderPutsClashingFilesApartAndWritesOnlyWhatChanged) {
    TempFolder root;
    const char* helper = "namespace {\nint scale(int v) { return v; }\n}\n";
    for (const char* folder : {"three/", "four/", "written/", "few/"}) {
        root.write(std::string(folder) + "a.cpp", helper);
        root.write(std::string(folder) + "b.cpp", "int x;\n");
        root.write(std::string(folder) + "c.cpp", helper);
        root.write(std::string(folder) + "d.cpp", "int y;\n");
    }
    // Placement in order a, c, b, d with two files a batch: a opens batch 0, c clashes with a and
    // opens batch 1, b joins batch 0 and d joins batch 1. So ev_0 holds a and b, and ev_1 holds c
    // and d.
    const std::string at = root.path() + "/written";
    const std::string first = at + "/out/ev_0.cpp", second = at + "/out/ev_1.cpp";
    const std::string first_text = "// Batch 0 of the ev files, written by tools/batch_sources.py.\n#include \"" + at +
                                   "/a.cpp\"\n#include \"" + at + "/b.cpp\"\n";
    // The first batch is there already as it would be written: it is left alone (its compile would
    // be repeated).
    root.write("written/out/ev_0.cpp", first_text);
    // The file's time is set an hour back so that the check after the run can tell whether the
    // tool rewrote it; a rewrite would move the time to now.
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
    fs::last_write_time(first, old);

    // With --count the tool only prints how many batches it needs.
    const std::vector<GeneratorRun> runs = run_tool_cases(
        "batch_sources.py",
        {// Four files a batch: one batch, unless two of them clash.
         {root.path() + "/three", {"--size", "4", "--count", "a.cpp", "b.cpp", "d.cpp"}},
         {root.path() + "/four", {"--size", "4", "--count", "a.cpp", "c.cpp", "b.cpp", "d.cpp"}},
         {at, {"--size", "2", "--batches", "2", "--out", "out", "--name", "ev", "a.cpp", "c.cpp", "b.cpp", "d.cpp"}},
         // Too few batches for files that clash: the build fails, and asks to be configured again.
         {root.path() + "/few",
          {"--size", "2", "--batches", "1", "--out", "out", "--name", "ev", "--reconfigure", "again", "a.cpp", "c.cpp"}}});
    // a, b and d do not clash, so one batch of four holds them.
    EXPECT_EQ(runs[0].output, "1\n");
    // a and c clash, so four files need two batches.
    EXPECT_EQ(runs[1].output, "2\n");
    ASSERT_EQ(runs[2].status, 0) << runs[2].output;
    EXPECT_EQ(read_file_text(first), first_text);
    EXPECT_EQ(fs::last_write_time(first), old);
    EXPECT_EQ(read_file_text(second), "// Batch 1 of the ev files, written by tools/batch_sources.py.\n#include \"" + at +
                                          "/c.cpp\"\n#include \"" + at + "/d.cpp\"\n");
    // One batch of two cannot hold a and c together, so the run fails and creates the file named
    // by --reconfigure.
    EXPECT_EQ(runs[3].status, 1) << runs[3].output;
    EXPECT_TRUE(fs::exists(root.path() + "/few/again"));
}
