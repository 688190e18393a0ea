// The real program in a game folder with scripts of its own: the start of the frame runs them
// through the boot script with every script function in reach, the settings are written with the
// first-run defaults and read back by the next start, and the end of the game writes the play log
// when the program closes.
#include <gtest/gtest.h>

#include "game/events/events_fixture.h"
#include "objects/ini_format.h"
#include "support/game_scripts.h"
#include "support/program_run.h"

namespace {

// The first script counts the script functions it can reach; an editor script gives the object
// list the boot script needs; the last answers the calls of the start (any other call does
// nothing) and says what it was given.
const char* const load_script = R"(
local functions = 0
for name, value in pairs(_G) do
    if type(name) == "string" and name:sub(1, 3) == "MF_" and type(value) == "function" then functions = functions + 1 end
end
print("test scripts: " .. functions .. " script functions")
)";
const char* const editor_script = R"(
editor_objlist_order = { "baba" }
print("test scripts: editor constants")
)";
const char* const answers_script = R"(
function setupmenu(...) print("test scripts: setupmenu with " .. select("#", ...) .. " objects") end
function setseedingtype(kind) print("test scripts: seeding " .. kind) end
function getuicolour(name) return 0, 0 end
function getinputcount(kind) return 0 end
setmetatable(_G, { __index = function(_, name) return function() end end })
)";

int occurrences(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

std::string settings_item(const std::string& data_home, const std::string& group, const std::string& item) {
    return ini_on_disk(data_home + "/Quillow/SettingsC.txt", group, item);
}

TEST(ProgramStart, RunsTheGameScriptsAndKeepsItsSettingsFromOneStartToTheNext) {
    TempFolder game, data_home;
    for (const char* file : boot_script_files) game.write(file, "");
    game.write("Data/load.lua", load_script);
    game.write("Data/Editor/editor_constants.lua", editor_script);
    game.write("Data/debug.lua", answers_script);
    game.write("data.txt", "[data]\nid=session\n");

    ProgramRun first = run_program_until_closed(QUILLOW_PROGRAM, game.path(), data_home.path());
    ASSERT_TRUE(first.exited) << first.log;
    EXPECT_EQ(first.status, 0) << first.log;
    EXPECT_EQ(occurrences(first.log, "test scripts: 207 script functions\n"), 1) << first.log;
    EXPECT_EQ(occurrences(first.log, "test scripts: editor constants\n"), 1) << first.log;
    EXPECT_EQ(occurrences(first.log, "test scripts: setupmenu with 6 objects\n"), 1) << first.log;
    EXPECT_EQ(occurrences(first.log, "test scripts: seeding 0\n"), 1) << first.log;
    EXPECT_EQ(first.log.find("Lua error"), std::string::npos) << first.log;
    for (auto [item, value] : {std::pair{"init", "1"}, {"music", "70"}, {"sound", "100"}, {"delay", "10"},
                               {"fullscreen", "1"}, {"grid", "0"}, {"controlinit", "1"}})
        EXPECT_EQ(settings_item(data_home.path(), "settings", item), value) << item;
    EXPECT_EQ(settings_item(data_home.path(), "keyboard", "undo"), "122");
    EXPECT_EQ(settings_item(data_home.path(), "logging", "session"), "1");
    // The end of the game wrote the session's play log into a folder it made.
    EXPECT_EQ(read_file_text(game.path() + "/Logs/session_0.txt"),
              "ID,Global timestamp,Timestamp,Event type,Event,Level,Details\r\n");

    // The player's settings as the game left them, with a seeding chosen.
    std::string path = data_home.path() + "/Quillow/SettingsC.txt";
    IniContents settings;
    parse_ini_into(RuntimeString(std::string_view(read_file_text(path))), settings);
    settings["settings"]["seeding"] = "7";
    settings["settings"]["music"] = "33";
    data_home.write("Quillow/SettingsC.txt", serialize_ini(settings).str());

    ProgramRun second = run_program_until_closed(QUILLOW_PROGRAM, game.path(), data_home.path());
    ASSERT_TRUE(second.exited) << second.log;
    EXPECT_EQ(second.status, 0) << second.log;
    EXPECT_EQ(occurrences(second.log, "test scripts: seeding 7\n"), 1) << second.log;
    EXPECT_EQ(settings_item(data_home.path(), "settings", "music"), "33");
    EXPECT_EQ(settings_item(data_home.path(), "logging", "session"), "2");
    EXPECT_NE(read_file_text(game.path() + "/Logs/session_1.txt"), "<missing>");
}

}  // namespace
