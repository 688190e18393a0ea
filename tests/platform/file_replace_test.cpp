#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "support/temp_folder.h"

namespace {

using ReplaceFile = InTempFolder;

bool is_link(const char* path) {
    struct stat st;
    return lstat(path, &st) == 0 && S_ISLNK(st.st_mode);
}

TEST_F(ReplaceFile, ReplacesTheFileAndLeavesNoTemporary) {
    dir.write("save.txt", "old");
    dir.write("save.txt.tmp", "left by a crash");
    ASSERT_TRUE(replace_file("./save.txt", "new"));
    EXPECT_EQ(read_file_text("save.txt"), "new");
    EXPECT_FALSE(file_exists("./save.txt.tmp"));

    EXPECT_FALSE(replace_file("./missing/save.txt", "x"));
}

// A link planted in a save or download folder must not carry a write to the file it names.
TEST_F(ReplaceFile, WritesNeverGoThroughASymbolicLink) {
    struct Case {
        const char* name;
        const char* link;  // the link's name; the write goes to "save.txt"
        bool written;      // the write succeeds (replacing the link by a file of its own)
        std::function<bool()> write;
    } cases[] = {
        {"replace over a link", "save.txt", true, [] { return replace_file("./save.txt", "new"); }},
        {"replace with a linked temporary", "save.txt.tmp", true, [] { return replace_file("./save.txt", "new"); }},
        {"copy over a link", "save.txt", true, [] { return copy_file("./source.txt", "./save.txt"); }},
        {"open for writing", "save.txt", false,
         [] {
             File file("./save.txt", "w");
             return file.is_open() && file.write("new", 3) == 3;
         }},
    };
    for (const Case& c : cases) {
        TempFolder case_dir;
        InFolder inside(case_dir.path());
        case_dir.write("outside.txt", "keep");
        case_dir.write("source.txt", "new");
        ASSERT_EQ(symlink("outside.txt", c.link), 0) << c.name;
        EXPECT_EQ(c.write(), c.written) << c.name;
        EXPECT_EQ(read_file_text("outside.txt"), "keep") << c.name;
        if (c.written) {
            EXPECT_FALSE(is_link("save.txt")) << c.name;
            EXPECT_EQ(read_file_text("save.txt"), "new") << c.name;
        }
    }
}

// A folder on the way that is a link (a "Logs" or download folder pointing elsewhere) stops every
// writer: nothing is created, written or deleted where it points, and the writer says so.
TEST_F(ReplaceFile, WritersRefuseALinkedFolderOnTheWay) {
    struct Case {
        const char* name;
        const char* link;  // the linked folder below the game's folder
        std::function<bool()> write;
    } cases[] = {
        {"replace", "Logs", [] { return replace_file("./Logs/victim.txt", "new"); }},
        {"copy", "Logs", [] { return copy_file("./source.txt", "./Logs\\victim.txt"); }},
        {"open for writing", "Logs",
         [] {
             File file("./Logs\\victim.txt", "w");
             return file.is_open();
         }},
        {"open below a linked folder", "Data/Worlds", [] { return File("./Data\\Worlds\\w\\victim.txt", "w").is_open(); }},
        {"download folder", "temp", [] { return File("./Data\\Temp\\victim.txt", "w").is_open(); }},
        {"delete", "Logs", [] { return delete_file("./Logs\\victim.txt"); }},
        {"make a folder", "Logs", [] { return create_directories("./Logs\\new"); }},
        {"the linked folder itself", "Logs", [] { return create_directories("./Logs"); }},
    };
    for (const Case& c : cases) {
        TempFolder case_dir;
        InFolder inside(case_dir.path());
        case_dir.write("outside/victim.txt", "keep");
        case_dir.write("outside/w/victim.txt", "keep");
        case_dir.write("source.txt", "new");
        case_dir.write("Data/readme.txt", "");
        ASSERT_EQ(symlink((case_dir.path() + "/outside").c_str(), c.link), 0) << c.name;
        EXPECT_FALSE(c.write()) << c.name;
        EXPECT_EQ(read_file_text("outside/victim.txt"), "keep") << c.name;
        EXPECT_EQ(read_file_text("outside/w/victim.txt"), "keep") << c.name;
        EXPECT_FALSE(path_exists("./outside/new")) << c.name;
    }
    // A real folder of the same name takes the writes.
    dir.write("Logs/victim.txt", "old");
    EXPECT_TRUE(replace_file("./Logs/victim.txt", "new"));
    EXPECT_TRUE(create_directories("./Logs\\new"));
    EXPECT_TRUE(File("./Logs\\new\\x.txt", "w").is_open());
}

}  // namespace
