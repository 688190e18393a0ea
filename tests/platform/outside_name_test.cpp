#include <gtest/gtest.h>

#include <string>

#include "platform/outside_name.h"

TEST(OutsideName, PathsResolveInsideTheirFolderOrNotAtAll) {
    struct Case {
        std::string path;
        const char* resolved;  // null: refused
    };
    const Case cases[] = {
        {"Data/first.lua", "Data\\first.lua"},
        {"Data\\Editor/./x.lua", "Data\\Editor\\x.lua"},
        {"Data/../Data/x.lua", "Data\\x.lua"},
        {"Data\\Editor\\..\\..\\x.lua", "x.lua"},
        {".//Data//x.lua", "Data\\x.lua"},
        {"/etc/x.lua", "etc\\x.lua"},  // joined after "./": still inside
        {"Data/..", ""},
        {"", ""},
        {"...", "..."},
        {"C:x.lua", "C:x.lua"},
        {"..", nullptr},
        {"../x.lua", nullptr},
        {"..\\x.lua", nullptr},
        {"Data/../../x.lua", nullptr},
        {"Data\\..\\..\\Data\\x.lua", nullptr},
        {"/../x.lua", nullptr},
    };
    for (const Case& c : cases) {
        std::optional<std::string> resolved = resolve_inside_path(c.path);
        if (c.resolved)
            EXPECT_EQ(resolved, std::optional<std::string>(c.resolved)) << c.path;
        else
            EXPECT_FALSE(resolved) << c.path << " -> " << *resolved;
    }
}

// The door: the resolved name below the game's folder in the runtime's form, or nothing (a NUL
// byte too, where the system would cut the name short).
TEST(OutsideName, TheDoorJoinsNamesBelowTheGameFolder) {
    struct Case {
        std::string name;
        const char* path;  // null: refused
    };
    const Case cases[] = {
        {"Data/Music/sub/song.ogg", "./Data\\Music\\sub\\song.ogg"},
        {"./Data\\Worlds\\*.l", "./Data\\Worlds\\*.l"},
        {"./Data\\../x.ld", "./x.ld"},
        {"/etc/passwd", "./etc\\passwd"},
        {"", "./"},
        {"../x.ld", nullptr},
        {"a/../../x", nullptr},
        {std::string("a\0b", 3), nullptr},
        {std::string("..\0/x", 5), nullptr},
    };
    for (const Case& c : cases) {
        RuntimeString path = game_path(c.name);
        if (c.path) EXPECT_EQ(path.view(), c.path) << c.name;
        else EXPECT_TRUE(path.empty()) << c.name << " gave " << path.view();
    }
}
