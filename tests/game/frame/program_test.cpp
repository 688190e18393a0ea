// The program in an empty folder: it enters the frame "Everything", runs it until it is asked to
// close, runs the end of the game and leaves with status 0. And the program with scripts whose
// garbage has finalisers that change the frame's instances.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/game_scripts.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace {

TEST(Program, RunsEverythingInAnEmptyFolderUntilClosed) {
    TempFolder dir;
    ProgramRun run = run_program_until_closed(QUILLOW_PROGRAM, dir.path(), dir.path() + "/data");
    const std::string& log = run.log;
    ASSERT_TRUE(run.exited) << log;
    EXPECT_EQ(run.status, 0) << log;
    EXPECT_NE(log.find("Setting frame: 0\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Frame set\n"), std::string::npos) << log;
    EXPECT_NE(log.find("SDL quit called\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Setting frame: 0", log.find("Frame set")), std::string::npos) << "entered once";
}

// Every tick the mod hook leaves garbage whose finalisers create sprites, move them, bring them to
// the front and remove older ones, through the script functions and proxies, and churns memory, so
// that the finalisers run inside the scripts the events call as well as between ticks, while the
// program draws its frames (some 150 of them). The sanitizers stay quiet and the program ends
// cleanly.
const char* const finaliser_script = R"(
editor_objlist_order = {}
local finalised, made, units = 0, 0, {}
local function finaliser()
    finalised = finalised + 1
    for i = 1, 4 do
        local unit = MF_create("object001")
        if unit then
            made = made + 1
            local o = mmf.newObject(unit)
            o.x = math.random(0, 853)
            o.y = math.random(0, 479)
            o.moveToFront()
            units[#units + 1] = unit
            if #units > 400 then MF_cleanremove(table.remove(units, 1)) end
        end
    end
    if finalised == 30000 then print("test scripts: 30000 finalisers made " .. made .. " sprites") end
end
function do_mod_hook(hook)
    if hook ~= "always" then return end
    for i = 1, 200 do setmetatable({}, { __gc = finaliser }) end
    for i = 1, 3000 do local churn = {i, i + 1} end
end
setmetatable(_G, { __index = function(_, name) return function() end end })
)";

TEST(Program, ScriptFinalisersChangeInstancesWhileScriptsChurnMemory) {
    TempFolder game;
    for (const char* file : boot_script_files) game.write(file, "");
    game.write("Data/debug.lua", finaliser_script);
    const std::string done = "test scripts: 30000 finalisers made 120000 sprites\n";
    ProgramRun run = run_program_until_closed(QUILLOW_PROGRAM, game.path(), game.path() + "/data", {}, done);
    const std::string end = run.log.substr(run.log.size() - std::min<size_t>(run.log.size(), 4000));
    ASSERT_TRUE(run.exited) << end;
    EXPECT_EQ(run.status, 0) << end;
    EXPECT_NE(run.log.find(done), std::string::npos) << end;
    EXPECT_EQ(run.log.find("Lua error"), std::string::npos) << end;
}

}  // namespace
