#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/outside_name.h"
#include "platform_fixture.h"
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

    // The rename fails (a folder holds the name): nothing replaced and no temporary left.
    dir.write("folder.txt/inside.txt", "");
    EXPECT_FALSE(replace_file("./folder.txt", "new"));
    EXPECT_FALSE(file_exists("./folder.txt.tmp"));
    EXPECT_EQ(read_file_text("folder.txt/inside.txt"), "");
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
        {"replace several", "Logs",
         [] {
             const FileReplacement both[] = {{"./Logs/victim.txt", "new"}, {"./Logs/other.txt", "new"}};
             return replace_files(both);
         }},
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
        EXPECT_FALSE(path_exists("./outside/other.txt")) << c.name;
        EXPECT_FALSE(path_exists("./outside/victim.txt.tmp")) << c.name;
    }
    // Nor does a reader carry forward a replacement whose journal it finds through a linked folder.
    {
        TempFolder case_dir;
        InFolder inside(case_dir.path());
        case_dir.write("outside/victim.txt", "keep");
        case_dir.write("outside/victim.txt.tmp", "new");
        case_dir.write("outside/.replacing", "victim.txt\n");
        ASSERT_EQ(symlink((case_dir.path() + "/outside").c_str(), "Logs"), 0);
        RuntimeString read;
        ASSERT_TRUE(read_whole_file("./Logs/victim.txt", read, true));
        EXPECT_EQ(read, "keep");
        EXPECT_EQ(read_file_text("outside/victim.txt"), "keep");
    }
    // A real folder of the same name takes the writes.
    dir.write("Logs/victim.txt", "old");
    EXPECT_TRUE(replace_file("./Logs/victim.txt", "new"));
    EXPECT_TRUE(create_directories("./Logs\\new"));
    EXPECT_TRUE(File("./Logs\\new\\x.txt", "w").is_open());
}

// Several files: all new or, when the renames were cut off, finished by the next reader; a
// temporary file without a journal (a write cut off before the renames) is never taken.
TEST_F(ReplaceFile, SeveralFilesAreReplacedAllOrNone) {
    namespace fs = std::filesystem;
    dir.write("a.l", "old a");
    dir.write("b.ld", "old b");
    const FileReplacement both[] = {{"./a.l", "new a"}, {"./b.ld", "new b"}};
    ASSERT_TRUE(replace_files(both));
    EXPECT_EQ(read_file_text("a.l"), "new a");
    EXPECT_EQ(read_file_text("b.ld"), "new b");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);

    // The second rename fails (a folder holds its name) after the first one was made: the
    // disk holds one new file and the other's temporary file, as a kill between them leaves it.
    fs::remove("b.ld");
    fs::create_directory("b.ld");
    const FileReplacement again[] = {{"./a.l", "newer a"}, {"./b.ld", "newer b"}};
    EXPECT_FALSE(replace_files(again));
    EXPECT_EQ(read_file_text("a.l"), "newer a");
    fs::remove("b.ld");
    RuntimeString read;
    ASSERT_TRUE(read_whole_file("./b.ld", read, true));
    EXPECT_EQ(read, "newer b");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);

    dir.write("a.l.tmp", "cut off");
    ASSERT_TRUE(read_whole_file("./a.l", read, true));
    EXPECT_EQ(read, "newer a");
    fs::remove("a.l.tmp");

    // A later temporary file or the journal cannot be written or renamed (a folder holds its
    // name): the old files stay and no temporary file of the attempt is left.
    for (const char* blocked : {"b.ld.tmp", ".replacing.tmp", ".replacing"}) {
        dir.write(std::string(blocked) + "/inside", "");
        const FileReplacement blocked_pair[] = {{"./a.l", "lost a"}, {"./b.ld", "lost b"}};
        EXPECT_FALSE(replace_files(blocked_pair)) << blocked;
        EXPECT_EQ(read_file_text("a.l"), "newer a") << blocked;
        EXPECT_EQ(read_file_text("b.ld"), "newer b") << blocked;
        fs::remove_all(blocked);
        EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2) << blocked;
    }

    // A journal carries forward only the names of plain files in its own folder, and stays until
    // every rename it names is made.
    dir.write("w/a.l", "old a");
    dir.write("w/a.l.tmp", "new a");
    dir.write("w/sub/x.l", "old x");
    dir.write("w/sub/x.l.tmp", "new x");
    dir.write("outside.l", "old outside");
    dir.write("outside.l.tmp", "new outside");
    dir.write("w/b.l", "old b");
    ASSERT_EQ(symlink("../outside.l", "w/b.l.tmp"), 0);
    dir.write("w/c.l/inside", "");  // a folder holds the name: the rename fails
    dir.write("w/c.l.tmp", "new c");
    dir.write("w/.replacing", "sub/x.l\n../outside.l\nb.l\nc.l\na.l\n");
    ASSERT_TRUE(read_whole_file("./w/a.l", read, true));
    EXPECT_EQ(read, "new a");
    EXPECT_EQ(read_file_text("w/sub/x.l"), "old x");
    EXPECT_EQ(read_file_text("outside.l"), "old outside");
    EXPECT_FALSE(is_link("w/b.l"));
    EXPECT_EQ(read_file_text("w/b.l"), "old b");
    EXPECT_TRUE(file_exists("./w/.replacing")) << "c.l is still to be renamed";

    // The next replacement in the folder finishes that one before its journal takes the place;
    // one named by full paths and cut off is finished by the next reader as well.
    fs::remove_all("w/c.l");
    dir.write("w/e.l/inside", "");
    const std::string d = dir.path() + "/w/d.l", e = dir.path() + "/w/e.l";
    const FileReplacement full_paths[] = {{d, "new d"}, {e, "new e"}};
    EXPECT_FALSE(replace_files(full_paths));
    EXPECT_EQ(read_file_text("w/c.l"), "new c");
    EXPECT_EQ(read_file_text("w/d.l"), "new d");
    fs::remove_all("w/e.l");
    ASSERT_TRUE(read_whole_file(e, read, true));
    EXPECT_EQ(read, "new e");
    EXPECT_FALSE(file_exists("./w/.replacing"));
}

// The entries of the current folder, sorted.
std::vector<std::string> entries() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Every name the door takes is written, up to the system's 255 bytes counted in bytes: alone, two
// in one replacement (their names differ only in the last byte, so their temporaries must too),
// and as a copy. Nothing but the files is left beside them.
TEST_F(ReplaceFile, EveryNameTheDoorTakesIsWritten) {
    for (const char* piece : {"n", "a\u00e9\u6f22\U0001F600"})
        for (size_t bytes = 250; bytes <= max_path_element_bytes; ++bytes) {
            TempFolder case_dir;
            InFolder inside(case_dir.path());
            const std::string name = name_of_bytes(bytes, piece);
            std::string other = name, copy = name;
            other.back() = 'y';
            copy.back() = 'z';
            const RuntimeString path = game_path(name), other_path = game_path(other), copy_path = game_path(copy);
            ASSERT_FALSE(path.empty() || other_path.empty() || copy_path.empty()) << bytes;
            SCOPED_TRACE(testing::Message() << bytes << " bytes of \"" << piece << "\"");

            EXPECT_TRUE(replace_file(path.view(), "alone"));
            EXPECT_EQ(read_file_text(name), "alone");
            const FileReplacement both[] = {{path.view(), "first"}, {other_path.view(), "second"}};
            EXPECT_TRUE(replace_files(both));
            EXPECT_EQ(read_file_text(name), "first");
            EXPECT_EQ(read_file_text(other), "second");
            EXPECT_TRUE(copy_file(path.view(), copy_path.view()));
            EXPECT_EQ(read_file_text(copy), "first");
            std::vector<std::string> expected = {name, other, copy};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(entries(), expected);
        }
}

// A path "./" + folders + "/" + name of exactly `whole` bytes, its folders made.
std::string path_of_bytes(size_t whole, const std::string& name) {
    std::string folder = ".";
    for (size_t left = whole - 2 - name.size(); left > 0;) {
        size_t n = std::min<size_t>(left - 1, max_path_element_bytes);
        if (left - n - 1 == 1) --n;  // no folder of an empty name next
        folder += "/" + std::string(n, 'd');
        left -= n + 1;
    }
    std::filesystem::create_directories(folder);
    return folder + "/" + name;
}

// A replacement of the longest names, cut off between its renames, is finished by the next reader
// as any other: each temporary is found again from its file's name, and a shortened one is cut at
// a whole character. So too at the system's whole-path limit, where the journal's own path would
// be longer than the system takes.
TEST_F(ReplaceFile, ACutOffReplacementOfTheLongestNamesIsFinished) {
    const std::string longest = name_of_bytes(max_path_element_bytes, "a\u00e9\u6f22\U0001F600");
    std::string longest_other = longest;
    longest_other.back() = 'y';
    struct Case {
        std::string first, second;  // paths in one folder: the second one's rename fails at first
        bool shortened;             // the second one's temporary has a shortened name
    } cases[] = {
        {"./w/" + longest, "./w/" + longest_other, true},
        {path_of_bytes(max_path_bytes - 1, "a"), path_of_bytes(max_path_bytes, "bb"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second.size());
        const std::string folder = c.second.substr(0, c.second.rfind('/'));
        std::filesystem::create_directories(c.second);  // a folder holds the name
        const FileReplacement both[] = {{c.first, "new first"}, {c.second, "new second"}};
        EXPECT_FALSE(replace_files(both));
        EXPECT_EQ(read_file_text(c.first), "new first");
        if (c.shortened) {
            InFolder in_folder(folder);
            std::vector<std::string> left = entries();
            std::erase_if(left, [&](const std::string& e) { return e == ".replacing" || e == longest || e == longest_other; });
            ASSERT_EQ(left.size(), 1u);  // the second's temporary
            const std::string& temporary = left[0];
            const size_t cut = temporary.rfind('~');
            EXPECT_LE(temporary.size(), max_path_element_bytes);
            EXPECT_EQ(temporary.substr(0, cut), longest_other.substr(0, cut));
            EXPECT_NE(static_cast<unsigned char>(longest_other[cut]) & 0xC0, 0x80) << "a character was cut";
        }
        std::filesystem::remove_all(c.second);
        RuntimeString read;
        ASSERT_TRUE(read_whole_file(c.second, read, true));
        EXPECT_EQ(read, "new second");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
    }
}

// Over the file-size limit a write fails and the old file stays: the program's start-up keeps
// the limit's signal from ending the game.
using FileSizeLimit = PlatformTest;

TEST_F(FileSizeLimit, AWriteOverTheLimitFailsAndKeepsTheOldFile) {
    TempFolder folder;
    InFolder inside(folder.path());
    folder.write("save.txt", "old");
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const rlimit limit{16, 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(replace_file("./save.txt", std::string(1000, 'x')) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
    EXPECT_EQ(read_file_text("save.txt"), "old");
    EXPECT_FALSE(file_exists("./save.txt.tmp"));
}

}  // namespace
