#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <functional>
#include <string>

#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "support/temp_folder.h"

using NormalizePath = InTempFolder;
using ResolveOsPath = InTempFolder;

namespace {

bool is_folder(const char* path) {
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST_F(NormalizePath, GameFormAndTempRedirect) {
    struct Case {
        const char* path;
        const char* normalized;
    };
    const Case cases[] = {
        {"./\\Data", ".\\Data"},
        {"./Data/Worlds/intro/1.l", ".\\Data\\Worlds\\intro\\1.l"},
        {"Data\\Sprites\\a.png", "Data\\Sprites\\a.png"},
        {"./Data/Temp/shot.png", ".\\temp\\shot.png"},
        {"./Data\\Temp\\", ".\\temp\\"},
        {".\\Data\\Temp", ".\\temp"},
        {"./data/temp/x", ".\\data\\temp\\x"},  // the redirect is exact about case
        {"../Data/x", "..\\Data\\x"},           // ".." is left alone
        {"/abs/path", "\\abs\\path"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(normalize_path(c.path).view(), c.normalized) << c.path;
    EXPECT_TRUE(is_folder("temp"));

    // Files are written and read back through the redirect.
    {
        File out("./Data/Temp/level.l", "w");
        ASSERT_TRUE(out.is_open());
        out.write("map", 3);
    }
    EXPECT_EQ(read_file_text("temp/level.l"), "map");
    RuntimeString text;
    ASSERT_TRUE(read_whole_file("./Data\\Temp\\level.l", text, true));
    EXPECT_EQ(text.view(), "map");
}

TEST_F(ResolveOsPath, FindsComponentsIgnoringCase) {
    dir.write("data/sprites/keki.png", "png");
    dir.write("Data2/Exact.txt", "exact");
    dir.write("Pair/b.txt", "lower");
    dir.write("Pair/B.txt", "upper");

    struct Case {
        const char* path;
        const char* on_disk;
    };
    const Case cases[] = {
        {"Data\\Sprites\\Keki.png", "data/sprites/keki.png"},
        {"./DATA/SPRITES/KEKI.PNG", "./data/sprites/keki.png"},
        {"Data2\\Exact.txt", "Data2/Exact.txt"},
        // A component that matches nothing keeps its spelling, and so does everything after it.
        {"Data\\Sprites\\New\\Pic.png", "data/sprites/New/Pic.png"},
        {"Data\\..\\Data2\\exact.TXT", "data/../Data2/Exact.txt"},
        {"PAIR\\b.TXT", "Pair/B.txt"},  // of two spellings, the first in byte order
    };
    for (const Case& c : cases) EXPECT_EQ(resolve_os_path(c.path), c.on_disk) << c.path;

    RuntimeString text;
    ASSERT_TRUE(read_whole_file("Data\\Sprites\\Keki.png", text, true));
    EXPECT_EQ(text.view(), "png");
}

TEST_F(ResolveOsPath, SeesFolderChangesAfterCaching) {
    dir.write("data/a.txt", "a");
    EXPECT_EQ(resolve_os_path("Data\\A.txt"), "data/a.txt");
    EXPECT_EQ(resolve_os_path("Data\\B.txt"), "data/B.txt");  // not there yet

    dir.write("data/b.txt", "b");
    EXPECT_EQ(resolve_os_path("Data\\B.txt"), "data/b.txt");
    ASSERT_EQ(std::remove("data/b.txt"), 0);
    EXPECT_EQ(resolve_os_path("Data\\B.txt"), "data/B.txt");
}

TEST_F(ResolveOsPath, WritesLandInTheExistingSpelling) {
    dir.write("data/settings.txt", "old");
    {
        File out("Data\\Settings.txt", "w");
        ASSERT_TRUE(out.is_open());
        out.write("new", 3);
    }
    EXPECT_EQ(read_file_text("data/settings.txt"), "new");
    EXPECT_EQ(read_file_text("Data/Settings.txt"), "<missing>");

    ASSERT_TRUE(create_directories("Data\\Worlds\\Mine"));
    EXPECT_TRUE(is_folder("data/Worlds/Mine"));
    EXPECT_FALSE(is_folder("Data"));
}

using FolderFilesTest = InTempFolder;

namespace {

// Sets a folder's modification time to now + seconds.
void set_folder_time(const char* folder, int seconds) {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    timespec times[2] = {now, {now.tv_sec + seconds, now.tv_nsec}};
    ASSERT_EQ(utimensat(AT_FDCWD, folder, times, 0), 0) << folder;
}

}  // namespace

TEST_F(FolderFilesTest, AnswersAsFileExists) {
    dir.write("data/sprites/keki_0_1.png", "png");
    dir.write("data/sprites/Mixed_0_1.png", "png");
    dir.write("data/sprites/folder_0_1.png/inside", "a folder with a file's name");
    ASSERT_EQ(symlink("keki_0_1.png", "data/sprites/linked_0_1.png"), 0);
    ASSERT_EQ(symlink("nowhere.png", "data/sprites/gone_0_1.png"), 0);
    struct Case {
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"keki_0_1.png", true},   {"KEKI_0_1.PNG", true},    {"mixed_0_1.png", true},
        {"linked_0_1.png", true}, {"gone_0_1.png", false},   {"folder_0_1.png", false},
        {"keki_0_2.png", false},  {"", false},
    };
    for (const char* folder : {"./Data\\Sprites", "data/sprites", "DATA\\SPRITES"}) {
        FolderFiles files(folder);
        for (const Case& c : cases) {
            EXPECT_EQ(files.has_file(c.name), c.exists) << folder << " " << c.name;
            EXPECT_EQ(file_exists(std::string(folder) + "\\" + c.name), c.exists) << folder << " " << c.name;
        }
    }
    EXPECT_FALSE(FolderFiles("Data\\Nothing").has_file("keki_0_1.png"));
    EXPECT_FALSE(FolderFiles("Data\\Sprites\\keki_0_1.png").has_file("x"));
    EXPECT_FALSE(FolderFiles().has_file("keki_0_1.png"));
}

// A folder's time need not change with its entries (a coarse clock, or a change in the tick of
// the last one): here it is put back after each change. What the file layer changes is seen all
// the same.
TEST_F(FolderFilesTest, SeesWhatTheFileLayerChangedWhateverTheFolderTime) {
    dir.write("data/old.txt", "old");
    set_folder_time("data", -3600);
    struct stat listed;
    ASSERT_EQ(stat("data", &listed), 0);
    struct Case {
        const char* what;
        std::function<bool()> change;
        const char* name;
        bool exists;
    };
    const Case cases[] = {
        {"written", [] { return File("Data\\written.txt", "w").is_open(); }, "written.txt", true},
        {"copied", [] { return copy_file("Data\\old.txt", "Data\\copied.txt"); }, "copied.txt", true},
        {"replaced", [] { return replace_file("Data\\replaced.txt", "new"); }, "replaced.txt", true},
        {"deleted", [] { return delete_file("Data\\old.txt"); }, "old.txt", false},
    };
    auto keep_folder_time = [&] {
        timespec times[2] = {listed.st_atim, listed.st_mtim};
        ASSERT_EQ(utimensat(AT_FDCWD, "data", times, 0), 0);
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FolderFiles("Data").has_file(c.name), !c.exists) << c.what;
        ASSERT_TRUE(c.change()) << c.what;
        keep_folder_time();
        EXPECT_EQ(FolderFiles("Data").has_file(c.name), c.exists) << c.what;
    }
    // A new folder is found in another spelling.
    EXPECT_EQ(resolve_os_path("DATA\\MADE"), "data/MADE");
    ASSERT_TRUE(create_directories("data\\made"));
    keep_folder_time();
    EXPECT_EQ(resolve_os_path("DATA\\MADE"), "data/made");
}

// A folder changed in the current clock tick may change again without a new time: its listing
// is read again until the clock has moved on. Here the folder's time lies ahead of the clock.
TEST_F(FolderFilesTest, ListingReadInTheTickOfAChangeIsReadAgain) {
    dir.write("data/a.txt", "a");
    set_folder_time("data", 3600);
    struct stat listed;
    ASSERT_EQ(stat("data", &listed), 0);
    EXPECT_FALSE(FolderFiles("Data").has_file("b.txt"));
    EXPECT_EQ(resolve_os_path("Data\\B.txt"), "data/B.txt");

    dir.write("data/b.txt", "b");  // not through the file layer
    timespec times[2] = {listed.st_atim, listed.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, "data", times, 0), 0);
    EXPECT_TRUE(FolderFiles("Data").has_file("b.txt"));
    EXPECT_EQ(resolve_os_path("Data\\B.txt"), "data/b.txt");
}
