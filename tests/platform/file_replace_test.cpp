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

}  // namespace
