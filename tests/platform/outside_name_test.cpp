#include <gtest/gtest.h>

#include <string>

#include "platform/outside_name.h"

TEST(OutsideName, AcceptsBareNamesOnly) {
    struct Case {
        std::string name;
        bool safe;
    };
    const Case cases[] = {
        {"level.l", true},
        {"AB12-CD34.png", true},
        {"...", true},
        {"a..b", true},
        {"mañana.ld", true},
        {std::string(255, 'x'), true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x.l", false},
        {"..\\x.l", false},
        {"sub/x.l", false},
        {"sub\\x.l", false},
        {"/etc/passwd", false},
        {"\\x", false},
        {"C:x.l", false},
        {"C:", false},
        {"x.l:stream", false},
        {std::string("a\0b", 3), false},
        {"line\nbreak.png", false},
        {"\rx.l", false},
        {"tab\t.l", false},
        {"esc\x1b[2J.png", false},
        {"del\x7f.l", false},
        {"x\x1f", false},
        {"\x80\xff.l", true},  // bytes above ASCII are left to the file system
        {std::string(256, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_safe_outside_name(c.name), c.safe) << c.name;
}

TEST(OutsideName, RelativePathsStayBelowTheirFolder) {
    struct Case {
        std::string path;
        bool safe;
    };
    const Case cases[] = {
        {"Data/Worlds/levels/1level.ld", true},
        {"Data\\Worlds\\*.ld", true},
        {"./Data//x.l", true},
        {"/x.l", true},  // joined after "./": still below the folder
        {"", true},
        {"a..b/c...d", true},
        {"..", false},
        {"../x.ld", false},
        {"Worlds/../../x.ld", false},
        {"Worlds\\..\\x.ld", false},
        {"Worlds/..", false},
        {"C:/x.l", false},
        {"x.l:stream", false},
        {std::string("a/\0/b", 5), false},
        {"a/line\nbreak", false},
        {"a/" + std::string(256, 'x'), false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_safe_relative_path(c.path), c.safe) << c.path;
}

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
