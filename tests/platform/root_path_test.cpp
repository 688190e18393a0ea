#include <gtest/gtest.h>

#include <string>

#include "platform/root_path.h"

// What the door folds, what it keeps and what it refuses, below the game's folder.
TEST(RootPath, FoldsNamesAndRefusesOnlyWhatLeavesTheRoot) {
    struct Case {
        std::string name;
        const char* path;  // null: refused
    };
    const Case cases[] = {
        // kept as they are, in the runtime's form
        {"Data\\Worlds\\intro\\1.ld", "./Data\\Worlds\\intro\\1.ld"},
        {"./Data\\Worlds\\intro\\1.ld", "./Data\\Worlds\\intro\\1.ld"},
        {"Data/Music/sub/song.ogg", "./Data\\Music\\sub\\song.ogg"},
        {"Data\\Worlds\\*.l", "./Data\\Worlds\\*.l"},
        {"a..b\\...\\c.", "./a..b\\...\\c."},
        {"mañana.ld", "./mañana.ld"},
        {"Data\\C:x", "./Data\\C:x"},  // a drive only at the start
        {"ab:stream", "./ab:stream"},
        // folded
        {"./Data//x.l", "./Data\\x.l"},
        {"Data\\.\\Palettes\\.\\default.png", "./Data\\Palettes\\default.png"},
        {"Data\\Music\\..\\x.ogg", "./Data\\x.ogg"},
        {"./Data\\../x.ld", "./x.ld"},
        {"Data\\Worlds\\w\\..\\..\\..\\x", "./x"},
        {"Data\\Worlds\\", "./Data\\Worlds\\"},
        {"Data/Worlds/../", "./Data\\"},
        {"", "./"},
        {".", "./"},
        {"a/..", "./"},
        // refused: they leave the game's folder
        {"..", nullptr},
        {"../x.ld", nullptr},
        {"..\\..\\canary", nullptr},
        {"./../x", nullptr},
        {"a/../../x", nullptr},
        {"Data\\Worlds\\..\\..\\..\\x", nullptr},
        {"/etc/passwd", nullptr},
        {"\\x", nullptr},
        {"C:\\x", nullptr},
        {"c:x", nullptr},
        {"C:x", nullptr},
        {std::string("a\0b", 3), nullptr},
        {std::string("..\0/x", 5), nullptr},
    };
    for (const Case& c : cases) {
        RuntimeString path = game_path(c.name);
        if (c.path) EXPECT_EQ(path.view(), c.path) << c.name;
        else EXPECT_TRUE(path.empty()) << c.name << " gave " << path.view();
    }
}
