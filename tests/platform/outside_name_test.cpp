#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/outside_name.h"
#include "support/stdout_capture.h"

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

namespace {

// A name that the game's root "./" turns into a path of exactly `whole` bytes, in elements of
// at most 255 bytes.
std::string name_giving(size_t whole) {
    std::string name;
    for (size_t left = whole - 2; left > 0;) {
        if (!name.empty()) name += '\\', --left;
        size_t n = std::min<size_t>(left, max_path_element_bytes);
        name.append(n, 'x');
        left -= n;
    }
    return name;
}

// Each line the program logged while `run` ran.
std::vector<std::string> logged_lines(const std::function<void()>& run) {
    StdoutCapture capture;
    {
        LogEnabledScope on;
        run();
    }
    log_flush();
    std::vector<std::string> lines;
    std::istringstream text(capture.text());
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
}

}  // namespace

// The system takes an element of at most 255 bytes and a path of at most 4095; the whole path is
// the one the door gives, its root included. A longer one is refused with one line, which shows
// a very long name cut short.
TEST(OutsideName, TheDoorRefusesWhatTheSystemWouldNotTake) {
    const std::string element(255, 'e');
    EXPECT_EQ(game_path(element).view(), "./" + element);
    EXPECT_EQ(game_path("Data/" + element + "/x").view(), "./Data\\" + element + "\\x");
    EXPECT_EQ(game_path(name_giving(4095)).size(), 4095u);
    const std::string file = std::string(251, 'f') + ".png";
    EXPECT_EQ(folder_path("./Data\\Temp", file).view(), "./Data\\Temp\\" + file);

    const std::string deep = [] {
        std::string name;
        for (int i = 0; i < 100000; ++i) name += "a/";
        return name;
    }();
    const std::vector<std::string> refused = {element + "e", "Data/" + element + "e/x", name_giving(4096), deep};
    std::vector<std::string> lines = logged_lines([&] {
        for (const std::string& name : refused) EXPECT_TRUE(game_path(name).empty()) << name.size();
        EXPECT_TRUE(save_path(element + "e").empty());
        EXPECT_TRUE(folder_path("./Data\\Temp", element + "e").empty());
    });
    ASSERT_EQ(lines.size(), refused.size() + 2);
    EXPECT_EQ(lines[0], "Refused the file name \"" + element + "e\": it is longer than the system allows");
    EXPECT_EQ(lines[3], "Refused the file name \"" + deep.substr(0, 300) +
                            "... (200000 bytes)\": it is longer than the system allows");
}

// A download's folder as the root: what the outside names stays in that folder, and the folder
// itself lies in the game's folder.
TEST(OutsideName, AFolderOfTheGameFolderAsTheRoot) {
    struct Case {
        std::string folder, name;
        const char* path;  // null: refused
    };
    const Case cases[] = {
        {"./Data\\Temp", "Good-1234.png", "./Data\\Temp\\Good-1234.png"},
        {"./thumbs\\", "a.png", "./thumbs\\a.png"},
        {"", "a.png", "./a.png"},
        {".", "sub/./a.png", "./sub\\a.png"},
        {"./Data\\Temp", "/abs/x.png", "./Data\\Temp\\abs\\x.png"},  // joined below, as at every root
        {"./Data\\Temp", "..\\Sprites\\x.png", nullptr},
        {"./Data\\Temp", "../Palettes/default.png", nullptr},
        {"./Data\\Temp", "a/../../b.png", nullptr},
        {"./Data\\Temp", std::string("a\0b.png", 7), nullptr},
        {"../elsewhere", "a.png", nullptr},
    };
    std::vector<std::string> lines = logged_lines([&] {
        for (const Case& c : cases) {
            RuntimeString path = folder_path(c.folder, c.name);
            if (c.path) EXPECT_EQ(path.view(), c.path) << c.folder << " + " << c.name;
            else EXPECT_TRUE(path.empty()) << c.folder << " + " << c.name << " gave " << path.view();
        }
        EXPECT_TRUE(folder_path("./Data\\Temp", "../x.png", "Entry skipped: ").empty());
    });
    ASSERT_EQ(lines.size(), 6u) << "one line a refusal";
    EXPECT_EQ(lines[0], "Refused the file name \"..\\Sprites\\x.png\": it would leave the folder ./Data\\Temp");
    EXPECT_EQ(lines[4], "Refused the file name \"../elsewhere\": it would leave the game folder");
    EXPECT_EQ(lines[5], "Entry skipped: ../x.png");
}
