#include <gtest/gtest.h>

#include <sys/stat.h>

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
